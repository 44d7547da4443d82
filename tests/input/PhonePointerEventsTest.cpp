// Pointer notifications on the phone's own screen, stepped on the engine with pushed touches:
// enter and down where the finger goes down, exit before enter when it slides across, up to the
// pressed element, a click only when it lifts over that element, nothing clicked when cancelled.

#include "RecordingHandler.h"
#include "input/PhonePointerEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/IMirelPointerHandler.h"
#include "input/IPointerPressHandler.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Image.h"

namespace mirel {
namespace {

class PhonePointerEventsTest : public ::testing::Test {
 protected:
  PhonePointerEventsTest() {
    Node& phone = engine_.GetScene().Root(Canvas::Phone);
    events_ = Node::Create("PointerEvents", &phone)->AddComponent<PhonePointerEvents>();
    for (auto [name, x] : {std::pair{"Left", 300.0f}, std::pair{"Right", 700.0f}}) {
      Node* n = Node::Create(name, &phone);
      n->anchorMin = n->anchorMax = {0, 0};
      n->anchoredPosition = {x, 1000};
      n->sizeDelta = {300, 300};
      n->AddComponent<Image>();
      n->AddComponent<Recorder>()->calls = &calls_;
    }
    engine_.Step(kFrame);
  }
  void Step(InputEvent e) {
    engine_.GetInput().Push(e);
    engine_.Step(kFrame);
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  Engine engine_;
  PhonePointerEvents* events_ = nullptr;
  std::vector<std::string> calls_;
};

TEST_F(PhonePointerEventsTest, ATapOnAnElementEntersPressesReleasesClicksAndLeavesIt) {
  Step(InputEvent::Down({300, 1000}));
  Step(InputEvent::Move({320, 1010}));
  Step(InputEvent::Up({320, 1010}));
  EXPECT_EQ(calls_, (std::vector<std::string>{"enter Left", "down Left", "up Left", "click Left", "exit Left"}));
  EXPECT_EQ(events_->Pressed(), nullptr);
  EXPECT_EQ(events_->Hovered(), nullptr);
}

TEST_F(PhonePointerEventsTest, SlidingAcrossMovesTheHoverAndLiftingElsewhereClicksNothing) {
  Step(InputEvent::Down({300, 1000}));
  Step(InputEvent::Move({700, 1000}));
  Step(InputEvent::Move({700, 1600}));  // off both
  Step(InputEvent::Up({700, 1600}));
  EXPECT_EQ(calls_, (std::vector<std::string>{"enter Left", "down Left", "exit Left", "enter Right", "exit Right",
                                              "up Left"}));
}

TEST_F(PhonePointerEventsTest, ACancelledFingerLetsGoWithoutAClick) {
  Step(InputEvent::Down({300, 1000}));
  Step(InputEvent::Cancel({300, 1000}));
  EXPECT_EQ(calls_, (std::vector<std::string>{"enter Left", "down Left", "up Left", "exit Left"}));
}

TEST_F(PhonePointerEventsTest, DisablingMidPressLetsGoAtOnce) {
  Step(InputEvent::Down({700, 1000}));
  events_->SetEnabled(false);
  EXPECT_EQ(calls_, (std::vector<std::string>{"enter Right", "down Right", "up Right", "exit Right"}));
}

}  // namespace
}  // namespace mirel
