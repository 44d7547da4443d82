// The touchpad recogniser, stepped frame by frame on the engine's manual clock with pushed
// touches: swipe steps and their counts, taps against short drags, when a still finger becomes a
// long press, the hold events, the end event with the lift point, and the frozen recogniser in
// cursor mode.

#include "input/TouchCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/MsgKey.h"
#include "input/MirelRaycaster.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TouchCtrlTest : public ::testing::Test {
 protected:
  // Long-press events from the raycaster and step and tap messages from the bus go into one list,
  // so a test can check their order across both sources as well as their number.
  TouchCtrlTest() {
    Node& phone = engine_.GetScene().Root(Canvas::Phone);
    raycaster_ = Node::Create("Raycaster", &phone)->AddComponent<MirelRaycaster>();
    touch_ = Node::Create("TouchCtrl", &phone)->AddComponent<TouchCtrl>();
    for (auto* event : {&raycaster_->GlobalLongPressStartEvent, &raycaster_->GlobalLongPressEvent,
                        &raycaster_->GlobalLongPressEndEvent}) {
      // The name is chosen by comparing addresses. The lambda keeps a copy of the pointer, which
      // stays valid because it points to a string literal.
      const char* name = event == &raycaster_->GlobalLongPressStartEvent ? "start"
                         : event == &raycaster_->GlobalLongPressEvent    ? "hold"
                                                                          : "end";
      event->Add(this, [this, name](Vec2 p) {
        calls_.push_back(std::string(name) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
      });
    }
    EventBus& bus = engine_.Bus();
    // Only the sign of the step is recorded: a positive value gives "x+", zero or less gives "x-".
    MsgKey::Listen(bus, MsgKey::TouchX, this, [this](int d) { calls_.push_back(d > 0 ? "x+" : "x-"); });
    MsgKey::Listen(bus, MsgKey::TouchY, this, [this](int d) { calls_.push_back(d > 0 ? "y+" : "y-"); });
    MsgKey::Listen(bus, MsgKey::TouchClick, this, [this] { calls_.push_back("click"); });
    Frame();
  }

  // A press at `from` that moves through `path` (one point per frame) and lifts at its end.
  void Drag(Vec2 from, const std::vector<Vec2>& path) {
    Push(InputEvent::Down(from));
    Frame();
    for (Vec2 p : path) {
      Push(InputEvent::Move(p));
      Frame();
    }
    // Lifting at the last point adds no movement of its own. An empty path lifts at the press
    // point, which makes the drag a tap.
    Push(InputEvent::Up(path.empty() ? from : path.back()));
    Frame();
  }
  // Points from `from` to `to` in steps of about `step` pixels (the last point is `to`).
  static std::vector<Vec2> Line(Vec2 from, Vec2 to, float step = 20) {
    const Vec2 d = to - from;
    // Rounding up keeps each stride at or below `step`: 151 px at 20 gives 8 points 18.875 px
    // apart. The minimum of 1 prevents a division by zero when both ends are the same.
    const int n = std::max(1, static_cast<int>(std::ceil(d.Length() / step)));
    std::vector<Vec2> out;
    for (int i = 1; i <= n; ++i) out.push_back(from + d * (static_cast<float>(i) / static_cast<float>(n)));
    return out;
  }

  void Frame() { engine_.Step(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Push(InputEvent e) { engine_.GetInput().Push(e); }
  int Count(const std::string& prefix) const {
    int n = 0;
    // A search limited to position 0 is a starts-with test, so "x" counts both "x+" and "x-", and
    // "start" matches whatever point follows it.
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
  // Instance is checked only after a further frame has run on the destroyed node.
  Frame();
  EXPECT_EQ(TouchCtrl::Instance, nullptr);
}

TEST_F(TouchCtrlTest, StillFingerStartsALongPressAfterTheThresholdThenHoldsEveryFrameAndEndsAtTheLiftPoint) {
  LogCapture log;
  Push(InputEvent::Down({300, 800}));
  Frame();
  Frames(29);  // 0.483 s after the press: not yet
  EXPECT_TRUE(calls_.empty());
  // The start has to come on the second of these frames: had it come on the first, the second
  // would have added a hold, and the list would have two entries.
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
  // The lift is 10 px away from the last move on each axis, so the end event must carry the lift's
  // own point and not the last hold's.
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
  // The limit is strict and measured in a straight line: 4 px passes and 5 does not; (3,3) is
  // about 4.24 px away and passes, while (4,3) is exactly 5 and fails.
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
  // The time runs out here with the finger 40 px away, so distance alone holds the long press
  // back.
  Frames(40);
  EXPECT_EQ(Count("start"), 0);
  Push(InputEvent::Move({301, 801}));
  // One frame is enough, because the time counts from the press and not from the return; (1,1) is
  // about 1.41 px from the press point.
  Frame();
  EXPECT_EQ(calls_, std::vector<std::string>{"start 301,801"});
}

TEST_F(TouchCtrlTest, TheDurationThresholdIsASetting) {
  touch_->durationThreshold = 1.0f;
  Push(InputEvent::Down({300, 800}));
  Frame();
  // 46 frames with the press, about 0.77 s, would pass the default 0.5 s but not the 1 s set here;
  // 20 more bring it to 1.1 s.
  Frames(45);  // 0.75 s
  EXPECT_EQ(Count("start"), 0);
  Frames(20);
  EXPECT_EQ(Count("start"), 1);
}

TEST_F(TouchCtrlTest, CursorModeFreezesTheRecogniser) {
  // Without the glasses the cursor's own recogniser stays silent, so only this one could speak.
  raycaster_->DisplayCountSource = [] { return 1; };
  // IsLockScreen false means cursor mode and true means focus mode.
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
  // The press is read in the first of these 40 frames, about 0.67 s in all, so the start and some
  // holds are already listed when the mode changes.
  Frames(40);
  ASSERT_EQ(Count("start"), 1);
  const int holds = Count("hold");
  raycaster_->IsLockScreen = false;
  Frames(5);
  EXPECT_EQ(Count("hold"), holds);
  raycaster_->IsLockScreen = true;
  // The finger has not lifted, so the first frame back in focus mode gives one hold at once
  // instead of waiting out the threshold again.
  Frame();
  EXPECT_EQ(Count("hold"), holds + 1);
}

TEST_F(TouchCtrlTest, ANewPressStartsFromItsOwnPressPointAndTime) {
  Push(InputEvent::Down({300, 800}));
  Frames(40);
  Push(InputEvent::Up({300, 800}));
  Frame();
  ASSERT_EQ(Count("end"), 1);
  // Once a long press has ended, the press point's x is back at 0.
  EXPECT_FLOAT_EQ(touch_->pressPos.x, 0);
  calls_.clear();
  Push(InputEvent::Down({900, 200}));
  // Ten frames are about 0.17 s. Had the clock run on from the first press, the threshold would be
  // long past and a start would already be listed.
  Frames(10);
  EXPECT_TRUE(calls_.empty()) << "the time of the earlier press does not count";
  Frames(30);
  ASSERT_EQ(Count("start"), 1);
  EXPECT_EQ(calls_.front(), "start 900,200");
}

TEST_F(TouchCtrlTest, DragsGiveOneStepPerDistanceTravelledOnEachAxis) {
  using Calls = std::vector<std::string>;
  const Vec2 o{500, 1000};
  struct Case {
    const char* name;
    std::vector<Vec2> path;
    Calls expected;
  };
  // A step moves that axis's step point to the finger, not just one distance on. Right 320 comes
  // in 20 px points: the first at or past 152 is 160, the next step needs 312, and 320 gives it.
  // That is also why a 700 px flick gives one step. The limits are inclusive, 151 giving nothing
  // and 152 a step, and x is sent before y when both fall in one frame.
  const Case cases[] = {
      {"right 320: steps at 152 and 304", Line(o, o + Vec2{320, 0}), {"x+", "x+"}},
      {"left 320", Line(o, o + Vec2{-320, 0}), {"x-", "x-"}},
      {"up 260 (y grows towards the top)", Line(o, o + Vec2{0, 260}), {"y+"}},
      {"down 520: steps at 254 and 508", Line(o, o + Vec2{0, -520}), {"y-", "y-"}},
      {"right 151: not yet a step", Line(o, o + Vec2{151, 0}), {}},
      {"right exactly 152", Line(o, o + Vec2{152, 0}, 152), {"x+"}},
      {"up 253: not yet a step", Line(o, o + Vec2{0, 253}), {}},
      {"a flick of 700 within one frame gives one step", {o + Vec2{700, 0}}, {"x+"}},
      {"diagonal: both axes in the same frame", {o + Vec2{160, 260}}, {"x+", "y+"}},
      {"right 160 and back: +1, -1, then the tap near the press point",
       [&] {
         // The way out steps at 660. The way back needs 508 or less, which only its last point,
         // 502, reaches. The lift there is 2 px from where the finger went down, and the earlier
         // steps do not prevent the click.
         auto path = Line(o, o + Vec2{160, 0});
         auto back = Line(o + Vec2{160, 0}, o + Vec2{2, 0});
         path.insert(path.end(), back.begin(), back.end());
         return path;
       }(),
       {"x+", "x-", "click"}},
  };
  for (const Case& c : cases) {
    calls_.clear();
    Drag(o, c.path);
    EXPECT_EQ(calls_, c.expected) << c.name;
    EXPECT_FALSE(touch_->isPointerDown) << c.name;
    EXPECT_FALSE(touch_->isMoveX || touch_->isMoveY) << c.name << ": the lift clears the move flags";
  }
}

TEST_F(TouchCtrlTest, TheStepPointFollowsEachAxisSeparately) {
  Push(InputEvent::Down({500, 1000}));
  Frame();
  Push(InputEvent::Move({660, 1100}));  // x steps, y does not
  Frame();
  EXPECT_TRUE(touch_->isMoveX);
  EXPECT_FALSE(touch_->isMoveY);
  EXPECT_FLOAT_EQ(touch_->pressPos.x, 660);
  EXPECT_FLOAT_EQ(touch_->pressPos.y, 1000) << "y keeps its own step point";
  // Had the x step also moved y's step point to 1100, this move would cover only 160 on y, short
  // of 254, and give no step.
  Push(InputEvent::Move({660, 1260}));  // 260 above the press point's y: a y step
  Frame();
  EXPECT_EQ(calls_, (std::vector<std::string>{"x+", "y+"}));
  EXPECT_FLOAT_EQ(touch_->pressPos.y, 1260);
  EXPECT_FLOAT_EQ(touch_->pressPos.x, 660);
}

TEST_F(TouchCtrlTest, ATapIsALiftCloserThanFivePixelsToThePressPoint) {
  struct Case {
    Vec2 lift;
    bool tap;
  };
  // Here too 5 px is already too far, straight or as (3,4). The last case, 40 px down, is too far
  // for a tap and too short for a step, so nothing at all is sent.
  for (const Case& c : {Case{{304, 800}, true}, Case{{305, 800}, false}, Case{{303, 803}, true},
                        Case{{303, 804}, false}, Case{{300, 760}, false}}) {
    calls_.clear();
    Push(InputEvent::Down({300, 800}));
    Frame();
    Push(InputEvent::Move(c.lift));
    // The move gets its own frame before the lift, so the finger is already at the tested distance
    // when it lifts.
    Frame();
    Push(InputEvent::Up(c.lift));
    Frame();
    EXPECT_EQ(calls_, c.tap ? std::vector<std::string>{"click"} : std::vector<std::string>{})
        << c.lift.x << "," << c.lift.y;
  }
}

TEST_F(TouchCtrlTest, ALongPressGivesNoStepsAndNoTap) {
  Push(InputEvent::Down({300, 800}));
  Frames(40);
  ASSERT_EQ(Count("start"), 1);
  Push(InputEvent::Move({700, 1200}));  // far enough for a step on each axis
  Frame();
  Push(InputEvent::Move({300, 800}));
  Frame();
  // Without the long press, a lift at this spot would count as a tap.
  Push(InputEvent::Up({300, 800}));  // back at the press point
  Frame();
  EXPECT_EQ(Count("x"), 0);
  EXPECT_EQ(Count("y"), 0);
  EXPECT_EQ(Count("click"), 0);
  EXPECT_EQ(Count("end"), 1);
}

TEST_F(TouchCtrlTest, CursorModeGivesNoStepsOrTaps) {
  raycaster_->DisplayCountSource = [] { return 1; };
  raycaster_->IsLockScreen = false;
  Drag({500, 1000}, Line({500, 1000}, {900, 1400}));
  // An empty path makes this a tap in place, while the drag before it covers 400 px on each axis,
  // enough for steps on both.
  Drag({500, 1000}, {});
  EXPECT_TRUE(calls_.empty());
}

TEST_F(TouchCtrlTest, AFingerTakenByTheSystemIsNoTapButEndsALongPress) {
  Push(InputEvent::Down({300, 800}));
  Frame();
  // Same place and timing as a tap, so only the kind of event keeps the click away.
  Push(InputEvent::Cancel({300, 800}));
  Frame();
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(touch_->isPointerDown);

  Push(InputEvent::Down({300, 800}));
  Frames(40);
  // Cancelled 2 px from the press, so the end event is seen to carry the cancel's own point.
  Push(InputEvent::Cancel({302, 800}));
  Frame();
  EXPECT_EQ(Count("start"), 1);
  EXPECT_EQ(Count("click"), 0);
  EXPECT_EQ(calls_.back(), "end 302,800");
  EXPECT_FALSE(touch_->longPressTriggered);
}

TEST_F(TouchCtrlTest, APressLostToCursorModeLeavesNothingForTheNextFocusModePress) {
  raycaster_->DisplayCountSource = [] { return 1; };
  // A tap in focus mode leaves its press point behind.
  Push(InputEvent::Down({300, 800}));
  Frame();
  Push(InputEvent::Up({300, 800}));
  Frame();
  ASSERT_EQ(calls_, std::vector<std::string>{"click"});
  calls_.clear();

  // A press in cursor mode that lifts at that spot just after the switch back is no tap.
  raycaster_->IsLockScreen = false;
  // One pixel from the point the earlier tap left behind: measured against that, the lift below
  // would pass for a tap.
  Push(InputEvent::Down({301, 800}));
  Frame();
  raycaster_->IsLockScreen = true;
  Push(InputEvent::Up({301, 800}));
  Frame();
  EXPECT_TRUE(calls_.empty());

  // A long press whose lift came in cursor mode does not carry over into the next press.
  Push(InputEvent::Down({300, 800}));
  Frames(40);
  ASSERT_EQ(Count("start"), 1);
  raycaster_->IsLockScreen = false;
  Push(InputEvent::Up({300, 800}));
  // The lift is handled in cursor mode, so the long press gets no end event in focus mode; what it
  // left must not reach the next press.
  Frame();
  raycaster_->IsLockScreen = true;
  calls_.clear();
  // Far from the earlier press and held for a single frame, so a hold or an end here could come
  // only from the old long press.
  Push(InputEvent::Down({600, 900}));
  Frame();
  Push(InputEvent::Up({600, 900}));
  Frame();
  EXPECT_EQ(calls_, std::vector<std::string>{"click"}) << "a plain tap: no hold, no end";
}

}  // namespace
}  // namespace mirel
