/*
 * Runs delayed callbacks and coroutines from a single Tick per frame, timers first and routines
 * after them. The service shares ownership of each Timer and RoutineTask, while the handles given
 * out hold weak pointers, so a handle may outlive its task. Cancelling, stopping or the end of an
 * owner mostly just marks an entry; Tick later removes it from the lists. Due times and frame
 * numbers come from the clock, so its frame must have begun before Tick is called.
 */
#include "platform/time/TimerService.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/log/Log.h"

namespace mirel {

namespace {
// Frame times are sums of float deltas; a timer due at exactly t + s must not slip a frame.
constexpr double kTimeTolerance = 1e-6;

// Remembers the owner's epoch at creation, so a later disable ends the task even if the owner is
// enabled again. The owned flag separates a task that never had an owner, which does not end this
// way, from one whose owner is gone; the weak pointer is empty in both cases.
struct OwnerLink {
  TaskOwnerWeak owner;
  uint64_t epoch = 0;
  bool owned = false;

  explicit OwnerLink(const TaskOwnerPtr& o) : owner(o), epoch(o ? o->epoch : 0), owned(o != nullptr) {}
  bool Ended() const {
    if (!owned) return false;
    auto o = owner.lock();
    return !o || o->epoch != epoch;
  }
};
}  // namespace

namespace timer_detail {

// Fires only when both due and minFrame are reached. The sequence number settles the order of
// timers due at the same time.
struct Timer {
  explicit Timer(const TaskOwnerPtr& o) : link(o) {}
  OwnerLink link;
  std::function<void()> fn;
  double due = 0;
  uint64_t minFrame = 0;
  float interval = 0;
  bool repeating = false;
  bool done = false;
  uint64_t seq = 0;

  bool Live() const { return !done && !link.Ended(); }
};

// Holds the outermost coroutine of a chain. While running is set the frame must not be destroyed,
// so a stop is only noted in stopRequested and carried out by RunRoutine.
struct RoutineTask {
  explicit RoutineTask(const TaskOwnerPtr& o) : link(o) {}
  OwnerLink link;
  Routine::Handle handle;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;

  void Free() {
    // Marked and detached before the frame is destroyed: destructors of its locals may call Stop
    // on this same task, which then returns early instead of destroying the frame twice.
    finished = true;
    if (handle) {
      auto h = std::exchange(handle, {});
      h.destroy();
    }
  }
};

}  // namespace timer_detail

using timer_detail::RoutineTask;
using timer_detail::Timer;

// ---- routine promise -------------------------------------------------------------------------

void routine_detail::PromiseBase::BeginWait(WaitKind kind, double seconds) {
  wait = kind;
  if (!service) {
    // Not reachable through Start/await; keep the routine parked rather than crash.
    suspendedFrame = 0;
    deadline = 0;
    return;
  }
  const Clock& clock = service->GetClock();
  suspendedFrame = clock.FrameCount();
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  deadline = clock.Time() + seconds;
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the current exception to learn its type. The coroutine then reaches its final
    // suspend, so an awaiting routine carries on as after a normal end.
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

// ---- handles ---------------------------------------------------------------------------------

void TimerHandle::Cancel() {
  if (auto t = timer_.lock()) {
    t->done = true;
    // Dropping the function releases its captures now; the entry itself stays in the list until
    // the next Tick.
    t->fn = nullptr;
  }
}

bool TimerHandle::Pending() const {
  auto t = timer_.lock();
  return t && t->Live();
}

void RoutineHandle::Stop() {
  auto t = task_.lock();
  if (!t || t->finished) return;
  if (t->running)
    t->stopRequested = true;
  else
    t->Free();
}

bool RoutineHandle::Running() const {
  auto t = task_.lock();
  return t && !t->finished && !t->stopRequested && !t->link.Ended();
}

// ---- service ---------------------------------------------------------------------------------

TimerService::TimerService(const Clock& clock) : clock_(clock) {}

TimerService::~TimerService() { Clear(); }

std::shared_ptr<Timer> TimerService::AddTimer(const TaskOwnerPtr& owner, std::function<void()> fn) {
  auto t = std::make_shared<Timer>(owner);
  t->fn = std::move(fn);
  t->seq = nextSeq_++;
  timers_.push_back(t);
  return t;
}

TimerHandle TimerService::After(const TaskOwnerPtr& owner, float seconds, std::function<void()> fn) {
  if (!fn) return {};
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  auto t = AddTimer(owner, std::move(fn));
  t->due = clock_.Time() + seconds;
  // A timer made inside Tick waits for the next frame even with a delay of 0. One made before Tick
  // may still fire in the current frame.
  t->minFrame = clock_.FrameCount() + (inTick_ ? 1 : 0);
  return TimerHandle(t);
}

TimerHandle TimerService::NextFrame(const TaskOwnerPtr& owner, std::function<void()> fn) {
  if (!fn) return {};
  auto t = AddTimer(owner, std::move(fn));
  t->due = clock_.Time();
  t->minFrame = clock_.FrameCount() + 1;
  return TimerHandle(t);
}

TimerHandle TimerService::Every(const TaskOwnerPtr& owner, float seconds, std::function<void()> fn) {
  if (!fn) return {};
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  auto t = AddTimer(owner, std::move(fn));
  t->repeating = true;
  t->interval = seconds;
  t->due = clock_.Time() + seconds;
  // An interval of 0 means once per frame, starting with the next one.
  t->minFrame = clock_.FrameCount() + ((inTick_ || seconds <= 0) ? 1 : 0);
  return TimerHandle(t);
}

RoutineHandle TimerService::Start(const TaskOwnerPtr& owner, Routine routine) {
  if (routine.Done()) return {};
  auto task = std::make_shared<RoutineTask>(owner);
  task->handle = routine.Release();
  // Must be set before the first resume, because BeginWait reads the clock through it; awaited
  // children copy it from their parent.
  task->handle.promise().service = this;
  routines_.push_back(task);
  RunRoutine(task);
  if (task->finished) std::erase(routines_, task);
  return RoutineHandle(task);
}

void TimerService::RunRoutine(const std::shared_ptr<RoutineTask>& task) {
  // Resume the innermost routine of the chain; a finished child hands control back to its parent
  // within the same resume.
  routine_detail::PromiseBase* p = &task->handle.promise();
  while (p->child) p = p->child;
  p->wait = routine_detail::WaitKind::None;
  task->running = true;
  p->self.resume();
  task->running = false;
  // Checks the outermost handle: a finished child does not end the task, only the end of the whole
  // chain or a stop does.
  if (task->stopRequested || task->handle.done()) task->Free();
}

bool TimerService::WaitOver(const routine_detail::PromiseBase& p) const {
  // A wait begun in this frame is never over yet, so a routine cannot pass two waits in one frame.
  if (clock_.FrameCount() <= p.suspendedFrame) return false;
  switch (p.wait) {
    case routine_detail::WaitKind::Seconds:
      return clock_.Time() + kTimeTolerance >= p.deadline;
    case routine_detail::WaitKind::Until:
      return !p.until || p.until();
    case routine_detail::WaitKind::Frame:
    case routine_detail::WaitKind::None:
      return true;
  }
  return true;
}

void TimerService::Tick() {
  inTick_ = true;
  const uint64_t frame = clock_.FrameCount();
  const double now = clock_.Time();

  // Timers: collect the due ones first, so that timers created by callbacks wait for a later frame.
  std::vector<std::shared_ptr<Timer>> due;
  for (auto& t : timers_) {
    if (!t->Live()) {
      t->done = true;
      continue;
    }
    if (frame >= t->minFrame && now + kTimeTolerance >= t->due) due.push_back(t);
  }
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->due != b->due ? a->due < b->due : a->seq < b->seq;
  });
  for (auto& t : due) {
    if (!t->Live()) continue;  // cancelled by an earlier callback, or its owner ended
    if (t->repeating) {
      // Counting from the old due time keeps the rhythm: with an interval of 0.1, a timer due at
      // 1.0 and run at 1.03 is next due at 1.1. If that is already past, as when run at 1.25, the
      // missed turns are dropped and the next is at 1.35.
      t->due = t->interval > 0 ? t->due + t->interval : now;
      if (t->interval > 0 && t->due <= now + kTimeTolerance) t->due = now + t->interval;
      t->minFrame = frame + 1;
      auto fn = t->fn;  // the callback may cancel its own timer
      fn();
    } else {
      // Set before the call, so the timer no longer counts as pending inside its own callback.
      t->done = true;
      auto fn = std::move(t->fn);
      t->fn = nullptr;
      fn();
    }
  }
  std::erase_if(timers_, [](const auto& t) { return t->done; });

  // Routines: those started during this phase are waiting on this frame and do not resume yet.
  auto snapshot = routines_;
  // Works on a copy because a resumed routine may start others and so change the list; the copy
  // also keeps each task alive during the loop.
  for (auto& task : snapshot) {
    // An earlier routine in this pass may have stopped this one.
    if (task->finished) continue;
    if (task->link.Ended()) {
      task->Free();
      continue;
    }
    routine_detail::PromiseBase* p = &task->handle.promise();
    while (p->child) p = p->child;
    if (WaitOver(*p)) RunRoutine(task);
  }
  std::erase_if(routines_, [](const auto& t) { return t->finished; });
  inTick_ = false;
}

// Ends everything. A routine that calls this from its own body is only marked and stays listed;
// RunRoutine frees it once it suspends.
void TimerService::Clear() {
  for (auto& t : timers_) {
    t->done = true;
    t->fn = nullptr;
  }
  timers_.clear();
  for (auto& r : routines_) {
    if (r->running)
      r->stopRequested = true;
    else
      r->Free();
  }
  std::erase_if(routines_, [](const auto& t) { return t->finished; });
}

size_t TimerService::PendingTimers() const {
  // Counts live entries rather than taking the list size, since cancelled timers stay listed until
  // the next Tick.
  return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->Live(); }));
}

size_t TimerService::RunningRoutines() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& t) {
    return !t->finished && !t->stopRequested && !t->link.Ended();
  }));
}

}  // namespace mirel
