// The long-press part of the touchpad recogniser, stepped frame by frame on the engine's manual
// clock with pushed touches: when a still finger becomes a long press, the hold events, the end
// event with the lift point, and the frozen recogniser in cursor mode.

#include "input/TouchCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/MirelRaycaster.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TouchCtrlTest : public ::testing::Test {
 protected:
  TouchCtrlTest() {
    Node& phone = engine_.GetScene().Root(Canvas::Phone);
    raycaster_ = Node::Create("Raycaster", &phone)->AddComponent<MirelRaycaster>();
    touch_ = Node::Create("TouchCtrl", &phone)->AddComponent<TouchCtrl>();
    for (auto* event : {&raycaster_->GlobalLongPressStartEvent, &raycaster_->GlobalLongPressEvent,
                        &raycaster_->GlobalLongPressEndEvent}) {
      const char* name = event == &raycaster_->GlobalLongPressStartEvent ? "start"
                         : event == &raycaster_->GlobalLongPressEvent    ? "hold"
                                                                          : "end";
      event->Add(this, [this, name](Vec2 p) {
        calls_.push_back(std::string(name) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
      });
    }
    Frame();
  }

  void Frame() { engine_.Step(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Push(InputEvent e) { engine_.GetInput().Push(e); }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls_) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  Engine engine_;
  MirelRaycaster* raycaster_ = nullptr;
  TouchCtrl* touch_ = nullptr;
  std::vector<std::string> calls_;
};

TEST_F(TouchCtrlTest, PublishesItselfAsTheSingleInstanceWithTheDocumentedDefaults) {
  EXPECT_EQ(TouchCtrl::Instance, touch_);
  EXPECT_FLOAT_EQ(touch_->xDistance, 152);
  EXPECT_FLOAT_EQ(touch_->yDistance, 254);
  EXPECT_FLOAT_EQ(touch_->durationThreshold, 0.5f);
  touch_->GetNode().Destroy();
  Frame();
  EXPECT_EQ(TouchCtrl::Instance, nullptr);
}

TEST_F(TouchCtrlTest, StillFingerStartsALongPressAfterTheThresholdThenHoldsEveryFrameAndEndsAtTheLiftPoint) {
  LogCapture log;
  Push(InputEvent::Down({300, 800}));
  Frame();
  Frames(29);  // 0.483 s after the press: not yet
  EXPECT_TRUE(calls_.empty());
  Frames(2);  // past 0.5 s
  ASSERT_EQ(calls_, std::vector<std::string>{"start 300,800"});
  EXPECT_TRUE(touch_->longPressTriggered);
  EXPECT_TRUE(log.Contains("触发长按事件!"));

  Push(InputEvent::Move({260, 800}));  // the hold follows the finger, however far it goes
  Frames(3);
  EXPECT_EQ(Count("start"), 1);
  EXPECT_EQ(Count("hold"), 3);
  EXPECT_EQ(calls_.back(), "hold 260,800");

  Push(InputEvent::Up({250, 790}));
  Frame();
  EXPECT_EQ(calls_.back(), "end 250,790");
  EXPECT_EQ(Count("end"), 1);
  EXPECT_FALSE(touch_->isPointerDown);
  EXPECT_FALSE(touch_->longPressTriggered);
  Frames(5);
  EXPECT_EQ(Count("hold"), 3) << "nothing after the lift";
}

TEST_F(TouchCtrlTest, OnlyAFingerCloserThanFivePixelsToThePressPointStartsALongPress) {
  struct Case {
    Vec2 at;
    bool longPress;
  };
  for (const Case& c : {Case{{304, 800}, true}, Case{{305, 800}, false}, Case{{306, 800}, false},
                        Case{{303, 803}, true}, Case{{304, 803}, false}}) {
    calls_.clear();
    Push(InputEvent::Down({300, 800}));
    Frame();
    Push(InputEvent::Move(c.at));
    Frames(40);  // 0.66 s
    EXPECT_EQ(Count("start"), c.longPress ? 1 : 0) << c.at.x << "," << c.at.y;
    Push(InputEvent::Up(c.at));
    Frames(2);
    EXPECT_EQ(Count("end"), c.longPress ? 1 : 0) << "an end only after a long press";
  }
}

TEST_F(TouchCtrlTest, AFingerThatWanderedOffAndCameBackStillStartsALongPress) {
  Push(InputEvent::Down({300, 800}));
  Frame();
  Push(InputEvent::Move({340, 800}));
  Frames(40);
  EXPECT_EQ(Count("start"), 0);
  Push(InputEvent::Move({301, 801}));
  Frame();
  EXPECT_EQ(calls_, std::vector<std::string>{"start 301,801"});
}

TEST_F(TouchCtrlTest, TheDurationThresholdIsASetting) {
  touch_->durationThreshold = 1.0f;
  Push(InputEvent::Down({300, 800}));
  Frame();
  Frames(45);  // 0.75 s
  EXPECT_EQ(Count("start"), 0);
  Frames(20);
  EXPECT_EQ(Count("start"), 1);
}

TEST_F(TouchCtrlTest, CursorModeFreezesTheRecogniser) {
  raycaster_->IsLockScreen = false;
  Push(InputEvent::Down({300, 800}));
  Frame();
  Frames(60);
  Push(InputEvent::Up({300, 800}));
  Frame();
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(touch_->isPointerDown) << "the press in cursor mode was never taken";

  // A long press under way is frozen, and goes on where it was when focus mode returns.
  raycaster_->IsLockScreen = true;
  Push(InputEvent::Down({300, 800}));
  Frames(40);
  ASSERT_EQ(Count("start"), 1);
  const int holds = Count("hold");
  raycaster_->IsLockScreen = false;
  Frames(5);
  EXPECT_EQ(Count("hold"), holds);
  raycaster_->IsLockScreen = true;
  Frame();
  EXPECT_EQ(Count("hold"), holds + 1);
}

TEST_F(TouchCtrlTest, ANewPressStartsFromItsOwnPressPointAndTime) {
  Push(InputEvent::Down({300, 800}));
  Frames(40);
  Push(InputEvent::Up({300, 800}));
  Frame();
  ASSERT_EQ(Count("end"), 1);
  EXPECT_FLOAT_EQ(touch_->pressPos.x, 0);
  calls_.clear();
  Push(InputEvent::Down({900, 200}));
  Frames(10);
  EXPECT_TRUE(calls_.empty()) << "the time of the earlier press does not count";
  Frames(30);
  ASSERT_EQ(Count("start"), 1);
  EXPECT_EQ(calls_.front(), "start 900,200");
}

}  // namespace
}  // namespace mirel
