/*
 * Checks coroutine routines run by TimerService: when they start, in which frame each wait ends,
 * and when their memory is released. A routine is created suspended, Start runs it to its first
 * wait, and later ticks resume it once the clock has moved on. The tests pass logs and counters by
 * reference into the coroutines, so these must outlive them. A shared count of Alive locals shows
 * whether a body was finished or destroyed.
 */
#include "platform/time/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/time/TimerService.h"

namespace mirel {
namespace {

// The clock is declared before the service that is built on it, so it is constructed first and
// destroyed last. Step advances the clock before ticking; calling Tick alone repeats the phase
// within the same frame.
struct Frames {
  ManualClock clock;
  TimerService timers{clock};
  void Step(float dt = 1.0f / 60.0f) {
    clock.Advance(dt);
    timers.Tick();
  }
};

// Counts live coroutine frames through a local whose destructor runs when the frame is freed.
struct Alive {
  explicit Alive(int& n) : count(n) { ++count; }
  // Runs when the body leaves its scope, or, for a routine still suspended, when its coroutine
  // frame is destroyed.
  ~Alive() { --count; }
  int& count;
};

Routine Steps(std::vector<std::string>& log, int& alive) {
  Alive a(alive);
  log.push_back("begin");
  co_await WaitFrame();
  log.push_back("frame");
  co_await WaitSeconds(0.1f);
  log.push_back("seconds");
}

TEST(RoutineTest, RunsAtOnceUpToItsFirstWaitThenResumesInLaterFrames) {
  Frames f;
  std::vector<std::string> log;
  int alive = 0;
  f.Step();
  auto h = f.timers.Start(nullptr, Steps(log, alive));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(h.Running());
  f.timers.Tick();  // the same frame: WaitFrame is not over
  EXPECT_EQ(log.size(), 1u);
  f.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame"}));
  int frames = 0;
  // The first Step after Start only ended WaitFrame, so this loop counts just the frames of the
  // 0.1 s wait. The limit of 100 keeps a wait that never ends from hanging the test.
  while (log.size() < 3 && frames < 100) {
    f.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // 0.1 s at 60 fps
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(f.timers.RunningRoutines(), 0u);
}

Routine WaitZero(int& resumed) {
  co_await WaitSeconds(0);
  ++resumed;
}

TEST(RoutineTest, WaitSecondsZeroStillWaitsOneFrame) {
  Frames f;
  int resumed = 0;
  f.timers.Start(nullptr, WaitZero(resumed));
  // The clock has not advanced since Start, so this tick belongs to the same frame and must not
  // resume the routine.
  f.timers.Tick();
  EXPECT_EQ(resumed, 0);
  f.Step();
  EXPECT_EQ(resumed, 1);
}

Routine Until(const bool& flag, int& checks, int& done) {
  // The condition is called once on reaching the wait and then once per frame. Its captures refer
  // to the caller's variables, so a change made between frames is seen at the next check.
  co_await WaitUntil([&] {
    ++checks;
    return flag;
  });
  ++done;
}

TEST(RoutineTest, WaitUntilChecksOncePerFrameAndSkipsTheWaitWhenAlreadyTrue) {
  Frames f;
  bool flag = false;
  int checks = 0, done = 0;
  f.timers.Start(nullptr, Until(flag, checks, done));
  EXPECT_EQ(checks, 1);
  for (int i = 0; i < 3; ++i) f.Step();
  // One check at the start plus one in each of three frames.
  EXPECT_EQ(checks, 4);
  EXPECT_EQ(done, 0);
  flag = true;
  f.Step();
  EXPECT_EQ(done, 1);

  int checks2 = 0, done2 = 0;
  f.timers.Start(nullptr, Until(flag, checks2, done2));
  EXPECT_EQ(done2, 1);  // true at once: no suspension
  EXPECT_EQ(checks2, 1);
}

Routine Child(std::vector<std::string>& log, int& alive) {
  Alive a(alive);
  log.push_back("child begin");
  co_await WaitFrame();
  log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log, int& alive) {
  Alive a(alive);
  log.push_back("parent begin");
  // The parent stays suspended while the child waits, and goes on in the same tick in which the
  // child ends; one Step therefore logs both "child end" and "parent after child".
  co_await Child(log, alive);
  log.push_back("parent after child");
  co_await WaitFrame();
  log.push_back("parent end");
}

TEST(RoutineTest, AwaitingARoutineRunsItToItsEndBeforeContinuing) {
  Frames f;
  std::vector<std::string> log;
  int alive = 0;
  f.timers.Start(nullptr, Parent(log, alive));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begin", "child begin"}));
  EXPECT_EQ(alive, 2);
  f.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent after child"}));
  EXPECT_EQ(alive, 1);  // the child's frame is freed as soon as the parent moves on
  f.Step();
  EXPECT_EQ(log.back(), "parent end");
  EXPECT_EQ(alive, 0);
}

// Has no way out of its own, so the Alive count can drop only if something outside destroys the
// suspended frame.
Routine Forever(int& ticks, int& alive) {
  Alive a(alive);
  for (;;) {
    co_await WaitFrame();
    ++ticks;
  }
}

// Adds a second coroutine frame above Forever; stopping the outer routine has to free both.
Routine ForeverThroughChild(int& ticks, int& alive) {
  Alive a(alive);
  co_await Forever(ticks, alive);
}

TEST(RoutineTest, StopsAndFreesItsFramesWhenTheOwnerIsDisabledOrDestroyedOrStopped) {
  struct Case {
    const char* name;
    bool nested;
    int how;  // 0 disable, 1 destroy, 2 Stop, 3 Clear
  };
  const Case cases[] = {{"disable", false, 0}, {"destroy", false, 1}, {"stop", false, 2}, {"clear", false, 3},
                        {"nested disable", true, 0}, {"nested destroy", true, 1}, {"nested stop", true, 2}};
  for (const auto& c : cases) {
    Frames f;
    auto owner = std::make_shared<TaskOwner>();
    int ticks = 0, alive = 0;
    // Just the chosen branch of the conditional is evaluated, so one routine is created per case.
    auto h = f.timers.Start(owner, c.nested ? ForeverThroughChild(ticks, alive) : Forever(ticks, alive));
    f.Step();
    f.Step();
    EXPECT_EQ(ticks, 2) << c.name;
    switch (c.how) {
      case 0: owner->Disable(); break;
      // Dropping the test's pointer must be enough to end the routine, so the service may not keep
      // the owner alive.
      case 1: owner.reset(); break;
      case 2: h.Stop(); break;
      case 3: f.timers.Clear(); break;
    }
    // The handle reports the end at once, before another tick; the counts are checked after two
    // more frames.
    EXPECT_FALSE(h.Running()) << c.name;
    f.Step();
    f.Step();
    EXPECT_EQ(ticks, 2) << c.name;
    EXPECT_EQ(alive, 0) << c.name;
    EXPECT_EQ(f.timers.RunningRoutines(), 0u) << c.name;
  }
}

TEST(RoutineTest, RoutinesLeftRunningAreFreedWithTheService) {
  int ticks = 0, alive = 0;
  {
    Frames f;
    f.timers.Start(nullptr, ForeverThroughChild(ticks, alive));
    f.Step();
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
}

TEST(RoutineTest, ARoutineNeverStartedIsFreedWithItsObject) {
  int ticks = 0, alive = 0;
  {
    // Calling a coroutine function only creates the object. The body, and with it the Alive local,
    // waits for Start.
    Routine r = Forever(ticks, alive);
    EXPECT_TRUE(r.Valid());
    EXPECT_EQ(alive, 0);  // the body has not run
  }
  EXPECT_EQ(alive, 0);
  Frames f;
  // An empty Routine is accepted and gives a handle that is not running.
  EXPECT_FALSE(f.timers.Start(nullptr, Routine{}).Running());
}

Routine StopSelf(RoutineHandle& self, int& after, int& alive) {
  Alive a(alive);
  // This wait is needed: the caller assigns self only after Start returns, and Start runs the body
  // up to here.
  co_await WaitFrame();
  self.Stop();
  ++after;  // still runs up to the next suspension
  co_await WaitFrame();
  ++after;
}

TEST(RoutineTest, ARoutineMayStopItselfAndIsFreedAtItsNextSuspension) {
  Frames f;
  RoutineHandle self;
  int after = 0, alive = 0;
  self = f.timers.Start(nullptr, StopSelf(self, after, alive));
  f.Step();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(alive, 0);
  f.Step();
  EXPECT_EQ(after, 1);
}

Routine Throws(int& alive) {
  Alive a(alive);
  // Waiting first makes the exception surface inside a later tick instead of inside Start.
  // Unwinding then destroys the Alive local.
  co_await WaitFrame();
  throw std::runtime_error("bad record");
}

TEST(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
  LogCapture capture;
  Frames f;
  int alive = 0;
  auto h = f.timers.Start(nullptr, Throws(alive));
  f.Step();
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad record"));
}

Routine StartsTimer(TimerService& timers, bool& fired) {
  co_await WaitFrame();
  // The routine ends right after this line, before the timer fires. The callback stays valid
  // because fired refers to the test's local variable.
  timers.After(nullptr, 0, [&] { fired = true; });
}

TEST(RoutineTest, TimersStartedByARoutineRunNoEarlierThanTheNextFrame) {
  Frames f;
  bool fired = false;
  f.timers.Start(nullptr, StartsTimer(f.timers, fired));
  f.Step();
  EXPECT_FALSE(fired);
  f.Step();
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace mirel
