/*
 * Checks when TimerService callbacks run, in what order, and what prevents them. Each test sets up
 * After, NextFrame or Every timers and then moves the clock and the timer phase on by hand, so a
 * frame is exactly one Advance followed by one Tick. Callbacks write to locals of the test, which
 * the checks read between frames. An owner or a returned handle can end a timer before it is due.
 */
#include "platform/time/TimerService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirel {
namespace {

// Steps the clock and runs the timer phase, as the engine's frame does.
struct Frames {
  // Must come before the service, whose initializer uses it.
  ManualClock clock;
  TimerService timers{clock};
  void Step(float dt = 1.0f / 60.0f) {
    clock.Advance(dt);
    timers.Tick();
  }
  // Frames stepped until `done` is true (at most `limit`).
  int StepUntil(const bool& done, int limit = 1000) {
    // The flag is passed by reference and read again on each round, because the callbacks set it
    // during Step. The result is 0 if it was already true and equals the limit if it never became
    // true.
    int n = 0;
    while (!done && n < limit) {
      Step();
      ++n;
    }
    return n;
  }
};

TEST(TimerServiceTest, AfterRunsOnceInTheFirstFrameAtOrPastItsDelay) {
  struct Case {
    float seconds;
    int expectedFrames;  // at 60 fps
  };
  // The frame count is the delay times 60, rounded up: 0.3 s gives 18, while 0.01 s is less than
  // one frame and so gives 1.
  const Case cases[] = {{0.1f, 6}, {0.3f, 18}, {0.4f, 24}, {1.0f, 60}, {0.01f, 1}};
  for (const auto& c : cases) {
    Frames f;
    f.Step();
    bool ran = false;
    int count = 0;
    f.timers.After(nullptr, c.seconds, [&] { ran = true; ++count; });
    EXPECT_EQ(f.StepUntil(ran), c.expectedFrames) << c.seconds;
    // Ten further frames show that the timer does not repeat.
    for (int i = 0; i < 10; ++i) f.Step();
    EXPECT_EQ(count, 1);
  }
}

TEST(TimerServiceTest, AfterZeroOutsideTheTimerPhaseRunsThisFrame) {
  Frames f;
  f.Step();
  bool ran = false;
  f.timers.After(nullptr, 0, [&] { ran = true; });
  // A zero delay is already due, so the next timer phase runs it even without the clock moving.
  // NextFrame, tested below, differs in just this point.
  f.timers.Tick();  // the same frame's timer phase
  EXPECT_TRUE(ran);
}

TEST(TimerServiceTest, NextFrameRunsInTheNextFramesPhaseNotTheCurrentOne) {
  Frames f;
  f.Step();
  int ran = 0;
  f.timers.NextFrame(nullptr, [&] { ++ran; });
  f.timers.Tick();  // still the current frame
  EXPECT_EQ(ran, 0);
  f.Step();
  EXPECT_EQ(ran, 1);
  f.Step();
  EXPECT_EQ(ran, 1);
}

TEST(TimerServiceTest, TimersCreatedDuringTheTimerPhaseWaitForALaterFrame) {
  Frames f;
  std::vector<std::string> log;
  f.timers.After(nullptr, 0, [&] {
    log.push_back("outer");
    f.timers.After(nullptr, 0, [&] { log.push_back("after0"); });
    f.timers.NextFrame(nullptr, [&] { log.push_back("next"); });
  });
  f.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
  f.Step();
  // Both inner timers were created during the phase, so even a zero delay had to wait a frame.
  // They then run in the order of creation.
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "after0", "next"}));
}

TEST(TimerServiceTest, DueTimersRunInOrderOfDueTimeThenCreation) {
  Frames f;
  std::vector<int> order;
  f.timers.After(nullptr, 0.2f, [&] { order.push_back(3); });
  f.timers.After(nullptr, 0.1f, [&] { order.push_back(1); });
  f.timers.After(nullptr, 0.1f, [&] { order.push_back(2); });
  // One long frame makes all three due together, so the order cannot come from the frames. The two
  // 0.1 s timers tie and fall back to creation order.
  f.Step(0.25f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(TimerServiceTest, CancelledTimersDoNotRunEvenWhenCancelledByAnEarlierTimerOfTheSameFrame) {
  Frames f;
  bool late = false, early = false;
  TimerHandle second;
  // Captures the handle by reference, since it is assigned only on the next line. Both timers are
  // due in the same phase and this one runs first.
  f.timers.After(nullptr, 0.1f, [&] { early = true; second.Cancel(); });
  second = f.timers.After(nullptr, 0.1f, [&] { late = true; });
  EXPECT_TRUE(second.Pending());
  f.Step(0.2f);
  EXPECT_TRUE(early);
  EXPECT_FALSE(late);
  EXPECT_FALSE(second.Pending());
  TimerHandle empty;
  empty.Cancel();  // harmless
  EXPECT_FALSE(empty.Pending());
}

TEST(TimerServiceTest, TimersDieSilentlyWithTheirOwner) {
  struct Case {
    const char* name;
    // Takes the pointer by reference so that a case can reset the test's own copy and destroy the
    // owner.
    void (*end)(TaskOwnerPtr&);
    bool expectRun;
  };
  // Enabling the owner again does not bring back timers that its disabling ended.
  const Case cases[] = {
      {"destroyed", [](TaskOwnerPtr& o) { o.reset(); }, false},
      {"disabled", [](TaskOwnerPtr& o) { o->Disable(); }, false},
      {"disabled and enabled again", [](TaskOwnerPtr& o) { o->Disable(); o->Enable(); }, false},
      {"untouched", [](TaskOwnerPtr&) {}, true},
  };
  for (const auto& c : cases) {
    Frames f;
    auto owner = std::make_shared<TaskOwner>();
    bool after = false, next = false, every = false;
    f.timers.After(owner, 0.1f, [&] { after = true; });
    f.timers.NextFrame(owner, [&] { next = true; });
    f.timers.Every(owner, 0.05f, [&] { every = true; });
    c.end(owner);
    // Twenty frames are about 0.33 s, well past the longest delay of 0.1 s.
    for (int i = 0; i < 20; ++i) f.Step();
    EXPECT_EQ(after, c.expectRun) << c.name;
    EXPECT_EQ(next, c.expectRun) << c.name;
    EXPECT_EQ(every, c.expectRun) << c.name;
    // With the owner untouched, After and NextFrame are used up and just the repeating timer is
    // left.
    EXPECT_EQ(f.timers.PendingTimers(), c.expectRun ? 1u : 0u) << c.name;
  }
}

TEST(TimerServiceTest, TimerCreatedWhileTheOwnerIsDisabledStillRuns) {
  Frames f;
  auto owner = std::make_shared<TaskOwner>();
  // What ends a timer is the act of disabling after its creation; an owner that is already
  // disabled does not block new timers.
  owner->Disable();
  bool ran = false;
  f.timers.After(owner, 0.1f, [&] { ran = true; });
  for (int i = 0; i < 7; ++i) f.Step();
  EXPECT_TRUE(ran);
}

TEST(TimerServiceTest, EveryRepeatsAtItsIntervalUntilCancelled) {
  Frames f;
  int count = 0;
  auto h = f.timers.Every(nullptr, 0.1f, [&] { ++count; });
  for (int i = 0; i < 60; ++i) f.Step();  // one second
  EXPECT_EQ(count, 10);
  h.Cancel();
  for (int i = 0; i < 60; ++i) f.Step();
  EXPECT_EQ(count, 10);
}

TEST(TimerServiceTest, EveryRunsAtMostOncePerFrameAndZeroMeansEveryFrame) {
  Frames f;
  int slow = 0, each = 0;
  // Ten intervals of 0.01 s fit in each 0.1 s frame, yet missed ones are not made up: five frames
  // give five runs.
  f.timers.Every(nullptr, 0.01f, [&] { ++slow; });
  f.timers.Every(nullptr, 0, [&] { ++each; });
  for (int i = 0; i < 5; ++i) f.Step(0.1f);
  EXPECT_EQ(slow, 5);
  EXPECT_EQ(each, 5);
}

TEST(TimerServiceTest, ATimerMayCancelItselfAndClearStopsEverything) {
  Frames f;
  int count = 0;
  TimerHandle self;
  // The handle is captured by reference and is assigned by the time the first Step runs the
  // callback.
  self = f.timers.Every(nullptr, 0, [&] {
    if (++count == 3) self.Cancel();
  });
  bool other = false;
  f.timers.After(nullptr, 5, [&] { other = true; });
  for (int i = 0; i < 10; ++i) f.Step();
  EXPECT_EQ(count, 3);
  f.timers.Clear();
  EXPECT_EQ(f.timers.PendingTimers(), 0u);
  // 400 frames are about 6.7 s, longer than the 5 s delay that Clear cut off.
  for (int i = 0; i < 400; ++i) f.Step();
  EXPECT_FALSE(other);
}

}  // namespace
}  // namespace mirel
