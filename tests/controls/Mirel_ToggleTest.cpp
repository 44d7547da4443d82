#include "controls/Mirel_Toggle.h"

#include <gtest/gtest.h>

#include "ControlStage.h"
#include "controls/HighlightSprites.h"
#include "core/GlobalParameter.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;
using testing_controls::ScaleOf;

struct ToggleStage : ControlStage {
  explicit ToggleStage(std::optional<HighlightSprite> picture = std::nullopt) {
    node = Slot("Left");
    active = AddHighlight(node, "Active", picture ? HighlightSprites::Find(*picture) : nullptr);
    toggle = node->AddComponent<Mirel_Toggle>();
    // Set before Settle, because Start brings the element's visibility in line with the state.
    toggle->M_ActiveObj = NodeRef(active);
    Settle();
  }
  Image* ActiveImage() const { return active->GetComponent<Image>(); }
  Node* node = nullptr;
  Node* active = nullptr;
  Mirel_Toggle* toggle = nullptr;
};

TEST(Mirel_Toggle, StartsWithItsActiveElementShownExactlyWhenOn) {
  for (bool on : {false, true}) {
    ControlStage s;
    Node* node = s.Slot("Left");
    Node* active = ControlStage::AddHighlight(node, "Active", nullptr);
    // Set to the opposite of the expected result, so the check passes only if Start really changes
    // it.
    active->SetActive(!on);
    auto* toggle = node->AddComponent<Mirel_Toggle>();
    toggle->M_ActiveObj = NodeRef(active);
    toggle->m_IsOn = on;
    s.Settle();
    EXPECT_EQ(active->ActiveSelf(), on) << "on " << on;
    EXPECT_EQ(toggle->isOn, on);
  }
}

TEST(Mirel_Toggle, FocusedWhileOffItShowsGrowsAndSoundsAndLeavingUndoesIt) {
  ToggleStage s;
  s.toggle->OnPointerEnter({});
  EXPECT_TRUE(s.active->ActiveSelf());
  ASSERT_EQ(s.plays.size(), 1u);
  EXPECT_EQ(s.plays[0].clip, "bo");
  EXPECT_FLOAT_EQ(s.plays[0].volume, 0.5f);
  s.Run(0.2f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.1f);
  s.toggle->OnPointerExit({});
  EXPECT_FALSE(s.active->ActiveSelf());
  s.Run(0.1f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.0f);
}

// The exit would normally hide the element and shrink the node, but the click has made the toggle
// on by then. The one sound is from the enter; neither click adds any.
TEST(Mirel_Toggle, ClickingSwitchesItOnForGoodAndGrowsIt) {
  ToggleStage s;
  s.toggle->OnPointerEnter({});
  s.toggle->OnPointerClick({});
  EXPECT_TRUE(s.toggle->Ison());
  EXPECT_TRUE(s.toggle->isOn);
  s.toggle->OnPointerExit({});
  EXPECT_TRUE(s.active->ActiveSelf()) << "an on toggle keeps its active element";
  s.Run(0.3f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.1f);
  s.toggle->OnPointerClick({});
  EXPECT_TRUE(s.toggle->Ison()) << "a click never switches it off";
  EXPECT_EQ(s.plays.size(), 1u) << "only the enter while off sounds";
}

TEST(Mirel_Toggle, SwitchingOffHidesTheElementAndShrinksItAndTheSameValueDoesNothing) {
  ToggleStage s;
  s.toggle->Ison(true);
  // Lets the growth finish, so that a tween counted afterwards could only come from the repeated
  // Ison(true).
  s.Run(0.2f);
  s.toggle->Ison(true);
  EXPECT_EQ(s.engine.Tweens().CountOf(s.node), 0) << "no new tween for the same value";
  s.toggle->Ison(false);
  EXPECT_FALSE(s.active->ActiveSelf());
  // Switching off shrinks more slowly than a pointer exit: after 0.1 s it is still above 1, and it
  // is done by 0.2 s.
  s.Run(0.1f);
  EXPECT_GT(ScaleOf(s.node), 1.0f);
  s.Run(0.1f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.0f);
}

TEST(Mirel_Toggle, AnOnToggleSwapsTheSelectionPictureUnderThePointerAndBack) {
  ToggleStage s(HighlightSprite::Select);
  s.toggle->Ison(true);
  s.toggle->OnPointerEnter({});
  EXPECT_TRUE(HighlightSprites::Shows(s.ActiveImage(), HighlightSprite::AgainSelect));
  EXPECT_TRUE(s.plays.empty()) << "an on toggle is silent";
  s.toggle->OnPointerExit({});
  EXPECT_TRUE(HighlightSprites::Shows(s.ActiveImage(), HighlightSprite::Select));
  EXPECT_TRUE(s.active->ActiveSelf());
}

// This picture is kept and tinted instead of swapped, and isCollectActive is up just while the
// tint is on.
TEST(Mirel_Toggle, AnOnToggleTintsTheKtvTypeHighlightUnderThePointerAndBack) {
  ToggleStage s(HighlightSprite::NewKTVType);
  s.toggle->Ison(true);
  s.toggle->OnPointerEnter({});
  EXPECT_TRUE(s.toggle->isCollectActive);
  EXPECT_FLOAT_EQ(s.ActiveImage()->color.g, GlobalParameter::TITLE_ENTER_COLOR.g);
  s.toggle->OnPointerExit({});
  EXPECT_FALSE(s.toggle->isCollectActive);
  EXPECT_FLOAT_EQ(s.ActiveImage()->color.g, GlobalParameter::TITLE_EXIT_COLOR.g);
  EXPECT_FLOAT_EQ(s.ActiveImage()->color.b, GlobalParameter::TITLE_EXIT_COLOR.b);
}

// Hiding must act as the missing exit. Showing the node again also brings the element back in line
// with the off state, whatever was done to it meanwhile.
TEST(Mirel_Toggle, HiddenWhileFocusedItRunsItsExitAndShownAgainItStaysDark) {
  ToggleStage s;
  s.toggle->OnPointerEnter({});
  s.Run(0.2f);
  s.node->SetActive(false);
  s.Run(0.1f);
  EXPECT_FALSE(s.active->ActiveSelf());
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.0f);
  s.active->SetActive(true);  // a page showed it while the toggle was hidden
  s.node->SetActive(true);
  EXPECT_FALSE(s.active->ActiveSelf());
}

// Turning off both effects must not affect the active element, which is the remaining sign of
// focus.
TEST(Mirel_Toggle, WithoutAutoScaleOrSoundFocusOnlyShowsTheElement) {
  ToggleStage s;
  s.toggle->AutoScale = false;
  s.toggle->hasSound = false;
  s.toggle->OnPointerEnter({});
  s.Run(0.2f);
  EXPECT_TRUE(s.active->ActiveSelf());
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.0f);
  EXPECT_TRUE(s.plays.empty());
}

TEST(Mirel_Toggle, WithASelectedMarkBeingOnShowsTheMarkAndTheActiveElementFollowsTheFocusAlone) {
  ToggleStage s;
  Node* mark = ControlStage::AddHighlight(s.node, "Selected", nullptr);
  s.toggle->selectedMark = NodeRef(mark);
  s.toggle->Ison(true);
  EXPECT_TRUE(mark->ActiveSelf());
  EXPECT_FALSE(s.active->ActiveSelf()) << "a chosen tab does not look focused";
  EXPECT_FALSE(s.toggle->HighlightShown());
  s.toggle->OnPointerEnter({});
  EXPECT_TRUE(s.active->ActiveSelf());
  EXPECT_TRUE(s.toggle->HighlightShown());
  s.toggle->OnPointerExit({});
  EXPECT_FALSE(s.active->ActiveSelf()) << "leaving takes the highlight away though it stays on";
  EXPECT_TRUE(mark->ActiveSelf());
  // Switched off by its group while focused: the mark goes, the focus look stays.
  s.toggle->OnPointerEnter({});
  s.toggle->Ison(false);
  EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_TRUE(s.active->ActiveSelf());
  // Hidden while focused, it comes back without the highlight.
  s.node->SetActive(false);
  s.node->SetActive(true);
  EXPECT_FALSE(s.active->ActiveSelf());
}

}  // namespace
}  // namespace mirel
