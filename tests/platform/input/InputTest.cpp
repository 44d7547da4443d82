/*
 * Drives Input one frame at a time: a test queues events with Push or through a source, calls
 * BeginFrame with the frame time, then reads touches, the mouse view of the touch, and keys.
 * BeginFrame turns the queued events into the state of one frame, so reads come after it. Where
 * two events of one finger or key would hide a phase, the later one waits for the next frame, and
 * several tests count frames for that reason. Within a test the Input keeps its state, so the
 * order of steps matters.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/log/Log.h"

namespace mirel {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A source that hands over what the test queued, as a window would.
struct FakeSource : InputSource {
  std::vector<InputEvent> pending;
  // Appends to the list it is given and then empties its own queue, so an event is handed over
  // once and is not replayed in the next frame.
  void Drain(std::vector<InputEvent>& out) override {
    for (auto& e : pending) out.push_back(e);
    pending.clear();
  }
};

TEST(InputTest, AFingerGoesThroughBeganMovedStationaryEndedAndIsThenGone) {
  Input input;
  struct FrameCase {
    std::vector<InputEvent> events;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
  };
  // Each row starts from the state the row before it left, so the rows can't be reordered. The
  // delta runs from the last frame's position, not from the last event: two moves in one frame
  // merge into one Moved with 130 - 100 = 30 and 190 - 200 = -10. A move to the place where the
  // finger already is counts as Stationary, and a lift brings its own last step, 140 - 130 = 10.
  const std::vector<FrameCase> frames = {
      {{InputEvent::Down({100, 200})}, TouchPhase::Began, {100, 200}, {0, 0}},
      {{InputEvent::Move({110, 200}), InputEvent::Move({130, 190})}, TouchPhase::Moved, {130, 190}, {30, -10}},
      {{}, TouchPhase::Stationary, {130, 190}, {0, 0}},
      {{InputEvent::Move({130, 190})}, TouchPhase::Stationary, {130, 190}, {0, 0}},
      {{InputEvent::Up({140, 190})}, TouchPhase::Ended, {140, 190}, {10, 0}},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    for (const auto& e : frames[i].events) input.Push(e);
    input.BeginFrame(kDt);
    // Stops the test here if the touch is missing, since the checks below read touch 0.
    ASSERT_EQ(input.TouchCount(), 1) << "frame " << i;
    Touch t = input.GetTouch(0);
    EXPECT_EQ(t.phase, frames[i].phase) << "frame " << i;
    EXPECT_EQ(t.position, frames[i].position) << "frame " << i;
    EXPECT_EQ(t.deltaPosition, frames[i].delta) << "frame " << i;
    EXPECT_FLOAT_EQ(t.deltaTime, kDt);
  }
  // An ended touch is listed for exactly the frame that reports Ended; one more frame with no
  // events drops it.
  input.BeginFrame(kDt);
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, DownAndUpWithinOneFrameShowAsDownThenUpNextFrame) {
  Input input;
  // All three events arrive before the first frame. That frame stops at the press and shows Began
  // at (10, 10); the move and the lift are held back, so the second frame goes straight to Ended
  // at (60, 10).
  input.Push(InputEvent::Down({10, 10}));
  input.Push(InputEvent::Move({50, 10}));
  input.Push(InputEvent::Up({60, 10}));
  input.BeginFrame(kDt);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 10));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  input.BeginFrame(kDt);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(60, 10));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // In the frame of the release the button already reads as not held, while GetMouseButtonUp is
  // true.
  EXPECT_FALSE(input.GetMouseButton(0));
  input.BeginFrame(kDt);
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, ALiftAndANewPressInOneFrameAreTwoSeparateTouches) {
  Input input;
  input.Push(InputEvent::Down({10, 10}));
  input.BeginFrame(kDt);
  // The new press must not take over the old touch. The lift is shown first, and the press at
  // (500, 500) is seen as Began one frame later, when it is the sole touch.
  input.Push(InputEvent::Up({10, 10}));
  input.Push(InputEvent::Down({500, 500}));
  input.BeginFrame(kDt);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.BeginFrame(kDt);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(500, 500));
}

TEST(InputTest, ThePrimaryPointerFollowsTheOldestFingerAndHoverMovesThePosition) {
  Input input;
  input.Push(InputEvent::Move({5, 6}));  // hover, no finger
  input.BeginFrame(kDt);
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_EQ(input.MousePosition(), Vec2(5, 6));
  EXPECT_FALSE(input.GetMouseButton(0));

  // The second argument is the finger id. Ids 3 and 7 differ from the indexes 0 and 1, which shows
  // that GetTouch takes a position in the list and not an id.
  input.Push(InputEvent::Down({100, 100}, 3));
  input.Push(InputEvent::Down({900, 900}, 7));
  input.BeginFrame(kDt);
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(1).fingerId, 7);
  EXPECT_EQ(input.MousePosition(), Vec2(100, 100));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // A second finger doesn't act as a second mouse button: button 1 stays up while two fingers are
  // down.
  EXPECT_FALSE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButton(1));

  // Finger 3 alone moves, so finger 7 must report Stationary in the same frame, and the mouse
  // position goes with finger 3.
  input.Push(InputEvent::Move({120, 100}, 3));
  input.BeginFrame(kDt);
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.MousePosition(), Vec2(120, 100));
}

TEST(InputTest, CancelEndsTouchesAsCanceledAndReleasesKeys) {
  Input input;
  input.Push(InputEvent::Down({1, 2}));
  input.Push(InputEvent::KeyDown("Return"));
  input.BeginFrame(kDt);
  // The effect of the cancel is read after the next BeginFrame. The touch stays listed for that
  // frame as Canceled, which also counts as a release of the mouse button and of held keys.
  input.CancelAll();
  input.BeginFrame(kDt);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetKeyUp("Return"));
  EXPECT_FALSE(input.GetKey("Return"));
}

TEST(InputTest, KeysAreDownInTheFramePressedHeldThenUpAndRepeatsAreIgnored) {
  Input input;
  struct FrameCase {
    std::vector<InputEvent> events;
    bool down, held, up;
  };
  // The sixth row presses and releases within one frame: that frame reads as down and held, and
  // the release shows up in the seventh, which pushes nothing itself.
  const std::vector<FrameCase> frames = {
      {{InputEvent::KeyDown("Escape")}, true, true, false},
      {{InputEvent::KeyDown("Escape")}, false, true, false},  // a repeat
      {{}, false, true, false},
      {{InputEvent::KeyUp("Escape")}, false, false, true},
      {{}, false, false, false},
      {{InputEvent::KeyDown("Escape"), InputEvent::KeyUp("Escape")}, true, true, false},
      {{}, false, false, true},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    for (const auto& e : frames[i].events) input.Push(e);
    input.BeginFrame(kDt);
    EXPECT_EQ(input.GetKeyDown("Escape"), frames[i].down) << "frame " << i;
    // BackPressed goes with the press of Escape, so it is true in the first frame and not for a
    // repeat or a held key.
    EXPECT_EQ(input.BackPressed(), frames[i].down) << "frame " << i;
    EXPECT_EQ(input.GetKey("Escape"), frames[i].held) << "frame " << i;
    EXPECT_EQ(input.GetKeyUp("Escape"), frames[i].up) << "frame " << i;
    EXPECT_FALSE(input.GetKey("escape"));  // names are exact
  }
}

TEST(InputTest, SourcesAreDrainedEachFrameAfterPushedEvents) {
  Input input;
  FakeSource source;
  input.AddSource(&source);
  input.AddSource(&source);  // once only
  source.pending.push_back(InputEvent::Down({7, 8}));
  input.BeginFrame(kDt);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(7, 8));
  // Once the source is removed its queue is no longer drained: the lift stays in pending and the
  // finger remains down, hence Stationary.
  input.RemoveSource(&source);
  source.pending.push_back(InputEvent::Up({7, 8}));
  input.BeginFrame(kDt);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputTest, StrayEventsAreHarmlessAndOutOfRangeTouchesAreLogged) {
  LogCapture capture;
  Input input;
  input.Push(InputEvent::Up({1, 1}, 4));  // never went down
  input.Push(InputEvent::KeyUp("A"));     // never pressed
  input.BeginFrame(kDt);
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_FALSE(input.GetKeyUp("A"));
  // An index past the end still returns a Touch, with finger id 0, and logs an error that names
  // the index.
  Touch t = input.GetTouch(2);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "touch 2"));
}

}  // namespace
}  // namespace mirel
