#pragma once
// Timers and routines, run once per frame in the engine's timer phase (`Tick`).
//
//   timers.After(owner, 0.1f, [this] { Refocus(); });
//   timers.NextFrame(owner, [this] { Layout(); });
//   auto blink = timers.Every(owner, 0.5f, [this] { Blink(); });
//   auto r = timers.Start(owner, ShowThenHide());
//
// Owners. Every task is started for a `TaskOwner` (normally a behaviour's) and holds it weakly.
// A task ends silently, without running again, when its owner is destroyed or disabled after the
// task was created (the owner's epoch moved on). This holds for timers as well as routines, so
// nothing a hidden page scheduled fires behind its back. A task created while its owner is
// already disabled runs until the owner is destroyed or disabled again (deferred work scheduled
// from OnDisable still happens). A null owner means the task belongs to the service alone.
//
// Timing (t = the clock's time at the start of the frame in which the timer was created):
//   After(s)      runs in the first timer phase whose frame time is >= t + s. Created outside the
//                 timer phase with s <= 0, it runs in this frame's phase.
//   NextFrame     runs in the timer phase of the next frame, never the current one.
//   Every(s)      runs like After(s), then every s seconds; at most once per frame (when frames
//                 are longer than s it does not catch up); s <= 0 runs once per frame.
// Timers created during the timer phase (by a timer or a routine) run no earlier than the next
// frame. Due timers of one phase run in order of due time, then creation.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/time/Routine.h"
#include "platform/time/TaskOwner.h"

namespace mirel {

namespace timer_detail {
struct Timer;
struct RoutineTask;
}  // namespace timer_detail

// A scheduled timer. Copies share the timer; an empty handle does nothing.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::weak_ptr<timer_detail::Timer> t) : timer_(std::move(t)) {}
  // The timer will not run (again). Safe on finished and empty handles.
  void Cancel();
  // True while the timer is still to run (for Every: until cancelled or its owner ends).
  bool Pending() const;

 private:
  std::weak_ptr<timer_detail::Timer> timer_;
};

// A started routine. Copies share the routine; an empty handle does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<timer_detail::RoutineTask> t) : task_(std::move(t)) {}
  // Ends the routine; its frame is freed (at once, or as soon as it has suspended when Stop is
  // called from inside the routine itself).
  void Stop();
  bool Running() const;

 private:
  std::weak_ptr<timer_detail::RoutineTask> task_;
};

class TimerService {
 public:
  explicit TimerService(const Clock& clock);
  ~TimerService();  // frees every routine
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  TimerHandle After(const TaskOwnerPtr& owner, float seconds, std::function<void()> fn);
  TimerHandle NextFrame(const TaskOwnerPtr& owner, std::function<void()> fn);
  TimerHandle Every(const TaskOwnerPtr& owner, float seconds, std::function<void()> fn);

  // Runs the routine at once up to its first wait; it then continues in later timer phases.
  // An empty or finished routine gives a handle that is not running.
  RoutineHandle Start(const TaskOwnerPtr& owner, Routine routine);

  // The timer phase of a frame: due timers, then waiting routines whose wait is over.
  void Tick();

  // Cancels every timer and frees every routine.
  void Clear();

  size_t PendingTimers() const;
  size_t RunningRoutines() const;
  const Clock& GetClock() const { return clock_; }

 private:
  std::shared_ptr<timer_detail::Timer> AddTimer(const TaskOwnerPtr& owner, std::function<void()> fn);
  void RunRoutine(const std::shared_ptr<timer_detail::RoutineTask>& task);
  bool WaitOver(const routine_detail::PromiseBase& p) const;

  const Clock& clock_;
  std::vector<std::shared_ptr<timer_detail::Timer>> timers_;
  std::vector<std::shared_ptr<timer_detail::RoutineTask>> routines_;
  uint64_t nextSeq_ = 0;
  bool inTick_ = false;
};

}  // namespace mirel
