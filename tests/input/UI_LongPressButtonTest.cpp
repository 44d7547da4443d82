// The hold-to-activate button on the phone, held through the phone's pointer events on the
// engine's manual clock: it fires once after ActiveTime seconds of continuous rest and hides
// itself; leaving earlier resets the fill.

#include "input/UI_LongPressButton.h"

#include <gtest/gtest.h>

#include "input/PhonePointerEvents.h"
#include "platform/engine/Engine.h"

namespace mirel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UI_LongPressButtonTest : public ::testing::Test {
 protected:
  UI_LongPressButtonTest() {
    Node& phone = engine_.GetScene().Root(Canvas::Phone);
    Node::Create("PointerEvents", &phone)->AddComponent<PhonePointerEvents>();
    node_ = Node::Create("Unlock", &phone);
    // With both anchors in the corner, anchoredPosition counts from there, and the touches below
    // can use the same numbers, 540 and 600.
    node_->anchorMin = node_->anchorMax = {0, 0};
    node_->anchoredPosition = {540, 600};
    node_->sizeDelta = {300, 300};
    node_->AddComponent<Image>();
    Node* fill = Node::Create("Fill", node_);
    fill_ = fill->AddComponent<Image>();
    // The fill lies inside the button; out of the raycast, it cannot take the touch in the
    // button's place.
    fill_->raycastTarget = false;
    fill_->fillAmount = 0;
    gif_ = Node::Create("Gif", node_);
    // Hidden at first, so finding it active after a press shows that the button switched it on.
    gif_->SetActive(false);
    button_ = node_->AddComponent<UI_LongPressButton>();
    button_->m_FilledImage = fill_;
    button_->m_GifAnimation = NodeRef(gif_);
    button_->OnLongPressEvent.Add(this, [this] { ++fired_; });
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kFrame);
  }
  void Push(InputEvent e) { engine_.GetInput().Push(e); }

  Engine engine_;
  Node* node_ = nullptr;
  Image* fill_ = nullptr;
  Node* gif_ = nullptr;
  UI_LongPressButton* button_ = nullptr;
  int fired_ = 0;
};

TEST_F(UI_LongPressButtonTest, FiresOnceAfterActiveTimeOfRestAndHidesItself) {
  Push(InputEvent::Down({540, 600}));
  Frames(1);
  EXPECT_TRUE(button_->active);
  EXPECT_TRUE(gif_->ActiveSelf());
  // Half of the default hold of about 1 s. The tolerance of 0.02 is wider than one frame's share,
  // about 0.0167, so it does not matter whether the press frame counts.
  Frames(30);
  EXPECT_NEAR(fill_->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(fired_, 0);
  Frames(31);
  EXPECT_EQ(fired_, 1);
  EXPECT_FALSE(node_->ActiveSelf());
  EXPECT_FALSE(gif_->ActiveSelf());
  EXPECT_FLOAT_EQ(fill_->fillAmount, 0);
  EXPECT_FLOAT_EQ(button_->duration, 0);
  // The finger stays down for another 1.5 s, long enough for a second firing if the hold went on.
  Frames(90);
  Push(InputEvent::Up({540, 600}));
  Frames(2);
  EXPECT_EQ(fired_, 1) << "once";
}

TEST_F(UI_LongPressButtonTest, LeavingEarlierResetsTheFillAndTheNextHoldStartsFromZero) {
  Push(InputEvent::Down({540, 600}));
  Frames(40);
  ASSERT_GT(fill_->fillAmount, 0.5f);
  Push(InputEvent::Up({540, 600}));
  Frames(1);
  EXPECT_FALSE(button_->active);
  EXPECT_FLOAT_EQ(fill_->fillAmount, 0);
  EXPECT_FALSE(gif_->ActiveSelf());

  Push(InputEvent::Down({540, 600}));
  // Added to the first 40 frames this makes about 1.33 s, so a carried-over hold would have fired
  // by now.
  Frames(40);
  EXPECT_EQ(fired_, 0) << "the earlier hold does not count";
  Push(InputEvent::Move({540, 1400}));  // sliding off is leaving too
  // Had the finger stayed, 70 frames or about 1.17 s would have fired it.
  Frames(30);
  EXPECT_EQ(fired_, 0);
  EXPECT_FLOAT_EQ(fill_->fillAmount, 0);
  EXPECT_TRUE(node_->ActiveSelf());
}

TEST_F(UI_LongPressButtonTest, ActiveTimeIsASetting) {
  button_->ActiveTime = 0.25f;
  Push(InputEvent::Down({540, 600}));
  // 17 frames are about 0.28 s, just past the 0.25 s set here and far short of the default.
  Frames(17);
  EXPECT_EQ(fired_, 1);
}

}  // namespace
}  // namespace mirel
