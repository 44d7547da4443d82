#include "controls/Mirel_Button.h"

#include <gtest/gtest.h>

#include "ControlStage.h"
#include "controls/HighlightSprites.h"
#include "core/GlobalParameter.h"
#include "platform/scene/LayoutLoader.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;
using testing_controls::ScaleOf;

// Compares all four channels with a tolerance of 1e-4, so 0.5 matches 0.50005 but not 0.501. Alpha
// counts too, so two colours that differ only in opacity are not the same.
bool Same(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
         std::abs(a.a - b.a) < 1e-4f;
}

// A button on the first slot of the row, with a hidden highlight frame showing `picture`.
struct ButtonStage : ControlStage {
  // The ControlStage base is built first, so the pictures are loaded before Find runs. m_Image has
  // to be set before Settle, because the button's Start runs in that frame and then hides the
  // frame element. Settle steps by zero seconds, so a test begins with no tween time used up.
  explicit ButtonStage(std::optional<HighlightSprite> picture = std::nullopt) {
    node = Slot("Left");
    frame = AddHighlight(node, "Frame", picture ? HighlightSprites::Find(*picture) : nullptr);
    button = node->AddComponent<Mirel_Button>();
    button->m_Image = NodeRef(frame);
    Settle();
  }
  Image* FrameImage() const { return frame->GetComponent<Image>(); }
  Node* node = nullptr;
  Node* frame = nullptr;
  Mirel_Button* button = nullptr;
};

TEST(Mirel_Button, EnteringGrowsItOverAFifthOfASecondBringsItToTheFrontAndPlaysTheSoundOnce) {
  ButtonStage s;
  // Guards the check below: the button must begin at index 0 of three, or its move to index 2
  // would prove nothing.
  ASSERT_EQ(s.node->GetSiblingIndex(), 0);
  s.button->OnPointerEnter({100, 100});
  EXPECT_EQ(s.node->GetSiblingIndex(), s.row->ChildCount() - 1) << "drawn above its siblings";
  EXPECT_TRUE(s.frame->ActiveSelf());
  ASSERT_EQ(s.plays.size(), 1u);
  EXPECT_EQ(s.plays[0].clip, "bo");
  EXPECT_FLOAT_EQ(s.plays[0].volume, 0.5f);

  // Two frames of 0.05 s bring the 0.2 s growth to its middle. Only bounds are checked, so the
  // test does not depend on the easing curve.
  s.Run(0.1f);
  EXPECT_GT(ScaleOf(s.node), 1.0f);
  EXPECT_LT(ScaleOf(s.node), 1.1f);
  s.Run(0.1f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.1f);
  EXPECT_FLOAT_EQ(s.node->localScale.y, 1.1f);
  EXPECT_FLOAT_EQ(s.node->localScale.z, 1.1f);
  // Still the one sound from the enter: the end of the tween adds none.
  EXPECT_EQ(s.plays.size(), 1u);
}

TEST(Mirel_Button, LeavingShrinksItBackOverATenthOfASecondAndHidesTheHighlight) {
  ButtonStage s;
  s.button->OnPointerEnter({});
  s.Run(0.2f);
  s.button->OnPointerExit({});
  EXPECT_FALSE(s.frame->ActiveSelf());
  // One frame is half of the 0.1 s shrink, so the scale must still be above 1; the second frame
  // completes it.
  s.Run(0.05f);
  EXPECT_GT(ScaleOf(s.node), 1.0f);
  s.Run(0.05f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.0f);
  EXPECT_EQ(s.plays.size(), 1u) << "leaving is silent";
}

// The second enter arrives 0.05 s into a 0.1 s shrink. Were that shrink left running beside the
// new growth, both would write the same scale and the result would depend on their order. Running
// 0.3 s outlasts the 0.2 s growth, so a count of 0 shows that no tween is left on the node.
TEST(Mirel_Button, AQuickEnterExitEnterStopsTheShrinkAndEndsGrown) {
  ButtonStage s;
  s.button->OnPointerEnter({});
  s.Run(0.05f);
  s.button->OnPointerExit({});
  s.Run(0.05f);
  s.button->OnPointerEnter({});
  s.Run(0.3f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.1f);
  EXPECT_EQ(s.engine.Tweens().CountOf(s.node), 0);
}

TEST(Mirel_Button, ClickingDipsItThenReturnsItToTheTargetScaleThenRaisesTheEvent) {
  ButtonStage s;
  std::vector<Vec2> clicks;
  // The sound count is checked inside the listener because after the click has returned either
  // order would look the same. The two sounds are the one from the enter and the one from the
  // click.
  s.button->OnClickEvent.Add(&s, [&](Vec2 v) {
    clicks.push_back(v);
    EXPECT_EQ(s.plays.size(), 2u) << "the sound comes before the event";
  });
  s.button->OnPointerEnter({});
  s.Run(0.2f);
  s.button->OnPointerClick({640, 360});
  // No frame has run since the click, so the event is raised within OnPointerClick and does not
  // wait for the dip to finish.
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_FLOAT_EQ(clicks[0].x, 640);
  EXPECT_FLOAT_EQ(clicks[0].y, 360);
  // The dip from 1.1 to 0.95 takes 0.1 s. At 0.2 s the button is still on its way back, and by
  // 0.35 s it has returned to targetScale and not to 1.
  s.Run(0.1f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 0.95f);
  s.Run(0.1f);
  EXPECT_GT(ScaleOf(s.node), 0.95f);
  EXPECT_LT(ScaleOf(s.node), 1.1f);
  s.Run(0.15f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.1f);
  EXPECT_EQ(s.plays.size(), 2u);
}

// ButtonStage does not fit here because its constructor already runs Start, and onFocus has to be
// set before that. With m_Image present ShowMask stays false, so the element and not a mask
// graphic serves as the highlight.
TEST(Mirel_Button, StartHidesTheHighlightUnlessSelectedAndHighlightsByTheElementNotTheMask) {
  for (bool selected : {false, true}) {
    ControlStage s;
    Node* node = s.Slot("Left");
    Node* frame = ControlStage::AddHighlight(node, "Frame", nullptr);
    auto* button = node->AddComponent<Mirel_Button>();
    button->m_Image = NodeRef(frame);
    button->onFocus = selected;
    s.Settle();
    EXPECT_FALSE(button->ShowMask);
    EXPECT_EQ(frame->ActiveSelf(), selected) << "selected " << selected;
  }
}

// OnFocus takes effect without a frame in between, and keeps onFocus and isOn equal in both
// directions.
TEST(Mirel_Button, OnFocusShowsOrHidesTheHighlightAndMarksTheSelection) {
  ButtonStage s;
  s.button->OnFocus(true);
  EXPECT_TRUE(s.frame->ActiveSelf());
  EXPECT_TRUE(s.button->onFocus);
  EXPECT_TRUE(s.button->isOn);
  s.button->OnFocus(false);
  EXPECT_FALSE(s.frame->ActiveSelf());
  EXPECT_FALSE(s.button->onFocus);
  EXPECT_FALSE(s.button->isOn);
}

// A selected button under the pointer and after it left, by AutoFocus.
TEST(Mirel_Button, ASelectedButtonKeepsHighlightAndSizeOnExitOnlyWithAutoFocus) {
  // Both runs leave onFocus true, so selection alone does not hold the look. Without AutoFocus the
  // exit hides the frame and the scale goes from 1.1 to 1.0; with it both stay. The last 0.2 s is
  // twice the length of the shrink, so a wrongly started one would show.
  for (bool autoFocus : {false, true}) {
    ButtonStage s;
    s.button->AutoFocus = autoFocus;
    s.button->OnFocus(true);
    s.button->OnPointerEnter({});
    s.Run(0.2f);
    s.button->OnPointerExit({});
    s.Run(0.2f);
    EXPECT_EQ(s.frame->ActiveSelf(), autoFocus) << "AutoFocus " << autoFocus;
    EXPECT_FLOAT_EQ(ScaleOf(s.node), autoFocus ? 1.1f : 1.0f) << "AutoFocus " << autoFocus;
  }
}

TEST(Mirel_Button, WithASelectedMarkTheSelectionShowsTheMarkAndTheHighlightFollowsTheFocusAlone) {
  ButtonStage s;
  Node* mark = s.AddHighlight(s.node, "Selected", nullptr);
  s.button->selectedMark = NodeRef(mark);
  s.button->AutoFocus = true;
  s.button->OnFocus(true);
  EXPECT_TRUE(mark->ActiveSelf());
  EXPECT_FALSE(s.frame->ActiveSelf()) << "a chosen tab does not look focused";
  s.button->OnPointerEnter({});
  EXPECT_TRUE(s.frame->ActiveSelf());
  s.Run(0.2f);
  s.button->OnPointerExit({});
  s.Run(0.2f);
  EXPECT_FALSE(s.frame->ActiveSelf());
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 1.0f);
  EXPECT_TRUE(mark->ActiveSelf()) << "still chosen";
  // Hidden while focused, it comes back chosen but without the highlight.
  s.button->OnPointerEnter({});
  s.node->SetActive(false);
  s.node->SetActive(true);
  EXPECT_FALSE(s.frame->ActiveSelf());
  EXPECT_TRUE(mark->ActiveSelf());
  s.button->OnFocus(false);
  EXPECT_FALSE(mark->ActiveSelf());
}

// What a selected button's highlight picture does under the pointer and after it left.
struct SwapCase {
  // Ends up in the generated test name, so it must be unique among the cases and made of letters,
  // digits or underscores.
  const char* name;
  // The picture before the enter, which must be back after the exit.
  HighlightSprite shown;
  HighlightSprite underPointer;  // the picture while focused
  Color enterColor;
  // Need not equal the colour the image had at the start: the KtvType case ends on its own exit
  // colour.
  Color exitColor;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class Mirel_ButtonSwap : public ::testing::TestWithParam<SwapCase> {};

TEST_P(Mirel_ButtonSwap, TheSelectedHighlightChangesUnderThePointerAndComesBack) {
  const SwapCase& c = GetParam();
  ButtonStage s(c.shown);
  // A picture that was not found would leave a null sprite, and the picture checks below would
  // then say nothing about the swap.
  ASSERT_TRUE(s.FrameImage()->sprite);
  // The button has to be selected before the enter, since an unselected one leaves the picture
  // alone.
  s.button->AutoFocus = true;
  s.button->OnFocus(true);
  s.button->OnPointerEnter({});
  EXPECT_TRUE(HighlightSprites::Shows(s.FrameImage(), c.underPointer));
  EXPECT_TRUE(Same(s.FrameImage()->color, c.enterColor));
  EXPECT_TRUE(s.frame->ActiveSelf());
  s.button->OnPointerExit({});
  EXPECT_TRUE(HighlightSprites::Shows(s.FrameImage(), c.shown));
  EXPECT_TRUE(Same(s.FrameImage()->color, c.exitColor));
  // Both flags must be down again after the exit, whichever of them the case raised.
  EXPECT_FALSE(s.button->isOnSprite);
  EXPECT_FALSE(s.button->isCollectActive);
}

// Selection changes the picture from Select to AgainSelect and stays white. Favourite and KtvType
// keep their picture and change only the tint, for example from red back to white for Favourite.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Mirel_ButtonSwap,
    ::testing::Values(
        SwapCase{"Selection", HighlightSprite::Select, HighlightSprite::AgainSelect, Color::White(), Color::White()},
        SwapCase{"Favourite", HighlightSprite::CollectActive, HighlightSprite::CollectActive, Color{1, 0, 0, 1},
                 Color::White()},
        SwapCase{"KtvType", HighlightSprite::NewKTVType, HighlightSprite::NewKTVType,
                 GlobalParameter::TITLE_ENTER_COLOR, GlobalParameter::TITLE_EXIT_COLOR}),
    [](const auto& p) { return std::string(p.param.name); });

// The same Select picture as in the Selection case, but without OnFocus(true): the frame appears
// and the sprite is not exchanged for AgainSelect.
TEST(Mirel_Button, AnUnselectedButtonShowsItsHighlightWithoutTouchingThePicture) {
  ButtonStage s(HighlightSprite::Select);
  s.button->OnPointerEnter({});
  EXPECT_TRUE(s.frame->ActiveSelf());
  EXPECT_TRUE(HighlightSprites::Shows(s.FrameImage(), HighlightSprite::Select));
  EXPECT_FALSE(s.button->isOnSprite);
}

// With no m_Image set, the button falls back to the graphic beside its RectMask. That graphic is
// also what the cursor hits, so it must stay enabled and a raycast target while its visibility
// changes; switching the component off to hide it would make the button unreachable.
TEST(Mirel_Button, WithoutAHighlightElementTheMaskGraphicIsTheHighlight) {
  ControlStage s;
  Node* node = s.Slot("Left");
  node->AddComponent<RectMask>();
  auto* graphic = node->AddComponent<Image>();
  graphic->color = Color{1, 1, 1, 0};  // hidden in the layout
  auto* button = node->AddComponent<Mirel_Button>();
  s.Settle();
  EXPECT_TRUE(button->ShowMask);
  button->OnPointerEnter({});
  EXPECT_TRUE(button->MaskGraphicShown());
  EXPECT_TRUE(graphic->raycastTarget && graphic->Enabled()) << "the cursor still finds the button";
  button->OnPointerExit({});
  EXPECT_FALSE(button->MaskGraphicShown());
}

// The flags that switch the focus effects off one by one.
struct FlagCase {
  const char* name;
  bool autoScale, autoOnTop, hasSound;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class Mirel_ButtonFlags : public ::testing::TestWithParam<FlagCase> {};

// The flags are set after Start has run, so they must be read at each event. AutoScale governs the
// click's dip as well as the growth, and hasSound both the enter and the click sound, hence 2 or
// 0.
TEST_P(Mirel_ButtonFlags, EachEffectFollowsItsFlag) {
  const FlagCase& c = GetParam();
  ButtonStage s;
  s.button->AutoScale = c.autoScale;
  s.button->AutoOnTop = c.autoOnTop;
  s.button->hasSound = c.hasSound;
  s.button->OnPointerEnter({});
  s.Run(0.2f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), c.autoScale ? 1.1f : 1.0f);
  EXPECT_EQ(s.node->GetSiblingIndex(), c.autoOnTop ? s.row->ChildCount() - 1 : 0);
  s.button->OnPointerClick({});
  EXPECT_EQ(s.plays.size(), c.hasSound ? 2u : 0u);
  s.Run(0.1f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), c.autoScale ? 0.95f : 1.0f);
}

// AllOn is the baseline and each further row turns off a single flag, so a failing row points to
// one effect.
INSTANTIATE_TEST_SUITE_P(Flags, Mirel_ButtonFlags,
                         ::testing::Values(FlagCase{"AllOn", true, true, true}, FlagCase{"NoScale", false, true, true},
                                           FlagCase{"NotOnTop", true, false, true},
                                           FlagCase{"Silent", true, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The button gets no OnPointerExit call here; hiding its node has to do that work. Without it a
// page shown again would present a button that still looks focused.
TEST(Mirel_Button, HidingAFocusedButtonRunsItsExitUnlessAutoFocus) {
  for (bool autoFocus : {false, true}) {
    ButtonStage s;
    s.button->AutoFocus = autoFocus;
    s.button->OnPointerEnter({});
    s.Run(0.2f);
    s.node->SetActive(false);
    s.Run(0.2f);
    s.node->SetActive(true);
    EXPECT_EQ(s.frame->ActiveSelf(), autoFocus) << "AutoFocus " << autoFocus;
    EXPECT_FLOAT_EQ(ScaleOf(s.node), autoFocus ? 1.1f : 1.0f) << "AutoFocus " << autoFocus;
  }
}

// A companion category button on the same element.
class FakeTypeButton : public Behaviour, public IItemTypeButton {
 public:
  // The semicolon separates the entries, so the log shows order and repeats: a doubled enter would
  // read "enter;enter;".
  void OnEnterObj() override { log += "enter;"; }
  void OnExitobj() override { log += "exit;"; }
  std::string log;
};

TEST(Mirel_Button, TheCompanionCategoryButtonFollowsEnterAndExit) {
  ButtonStage s;
  // Added after the button's Start, so the button cannot rely on a lookup made only at that point.
  auto* companion = s.node->AddComponent<FakeTypeButton>();
  s.button->OnPointerEnter({});
  s.button->OnPointerExit({});
  EXPECT_EQ(companion->log, "enter;exit;");
}

TEST(Mirel_Button, TheContentTileOnTheSameElementIsFoundOnce) {
  ButtonStage s;
  EXPECT_EQ(s.button->SubItem(), nullptr);
  // isFind records that the search has run, even when it found nothing.
  EXPECT_TRUE(s.button->isFind);
  // A second button is needed because the first has already made its search. Building t also
  // points the static sound and opener hooks at t, which does not matter here as no sound is
  // counted.
  ButtonStage t;
  auto* tile = t.node->AddComponent<SubItemButton>();
  EXPECT_EQ(t.button->SubItem(), tile);
}

// Keys left out of the layout keep the defaults of the class, here AutoScale, AutoOnTop and
// onFocus. The later steps show that the loaded values are used: the button grows to 1.2 instead
// of 1.1 and plays nothing.
TEST(Mirel_Button, ALayoutSetsItsFieldsAndTheRestKeepTheirDefaults) {
  ControlStage s;
  LayoutResult page = LoadLayoutFromString(R"({"root": {"name": "Tile",
      "components": [{"type": "Mirel_Button", "m_Image": "Frame", "targetScale": 1.2, "hasSound": false,
                      "AutoFocus": true}],
      "children": [{"name": "Frame", "components": [{"type": "Image"}]}]}})",
                                           "tile.json", s.row);
  ASSERT_TRUE(page) << page.error.Text();
  auto* button = page.root->GetComponent<Mirel_Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FLOAT_EQ(button->targetScale, 1.2f);
  EXPECT_FALSE(button->hasSound);
  EXPECT_TRUE(button->AutoFocus);
  EXPECT_TRUE(button->AutoScale);
  EXPECT_TRUE(button->AutoOnTop);
  EXPECT_FALSE(button->onFocus);
  s.Settle();
  EXPECT_FALSE(button->ShowMask);
  EXPECT_FALSE(page.root->FindChild("Frame")->ActiveSelf());
  button->OnPointerEnter({});
  s.Run(0.2f);
  EXPECT_FLOAT_EQ(ScaleOf(page.root), 1.2f);
  EXPECT_TRUE(s.plays.empty());
}

// The enter comes between loading and Start. Start also hides the highlight of an unselected
// button, so it must leave a focused one alone, or the first control a page focuses would lose its
// highlight after one frame.
TEST(Mirel_Button, ALayoutButtonFocusedBeforeItsFirstFrameKeepsItsHighlight) {
  ControlStage s;
  LayoutResult page = LoadLayoutFromString(R"({"root": {"name": "Tile",
      "components": [{"type": "Mirel_Button", "m_Image": "Frame"}],
      "children": [{"name": "Frame", "components": [{"type": "Image"}]}]}})",
                                           "tile.json", s.row);
  ASSERT_TRUE(page) << page.error.Text();
  Node* frame = page.root->FindChild("Frame");
  EXPECT_FALSE(frame->ActiveSelf()) << "hidden as soon as the layout is on screen";
  page.root->GetComponent<Mirel_Button>()->OnPointerEnter({});  // the page's focus manager
  s.Settle();
  EXPECT_TRUE(frame->ActiveSelf());
}

}  // namespace
}  // namespace mirel
