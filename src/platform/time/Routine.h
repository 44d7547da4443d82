#pragma once
// Routines: work that continues across frames, written as C++20 coroutines.
//
//   Routine FadeAndHide(Node* panel) {
//     co_await WaitSeconds(0.3f);
//     co_await WaitUntil([&] { return loaded; });
//     co_await WaitFrame();
//     co_await OtherRoutine();          // runs the other routine to its end first
//     panel->SetActive(false);
//   }
//   timers.Start(owner, FadeAndHide(panel));
//
// A routine body does not run until it is started by `TimerService::Start` (which runs it at
// once up to its first wait) or awaited by another routine. Waits resume in the timer phase of a
// later frame, never in the frame that suspended:
//   WaitFrame()       the next frame.
//   WaitSeconds(s)    the first frame whose time is at least the time of the suspending frame
//                     plus s (WaitSeconds(0) is one frame).
//   WaitUntil(pred)   does not suspend when pred() is already true; otherwise the first later
//                     frame in which pred() is true (checked once per frame).
// A routine that is stopped (its handle, its owner disabled or destroyed, the service cleared)
// is destroyed: its frame is freed and the destructors of its locals run; it never resumes.
//
// Parameters are copied into the routine's frame, but the captures of a lambda are not: write
// routines as functions or member functions taking what they need as parameters, not as
// capturing lambdas that go out of scope while the routine waits.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace mirel {

class TimerService;

namespace routine_detail {

enum class WaitKind { None, Frame, Seconds, Until };

struct PromiseBase {
  TimerService* service = nullptr;
  WaitKind wait = WaitKind::None;
  uint64_t suspendedFrame = 0;  // the frame in which the current wait began
  double deadline = 0;          // WaitSeconds: the time at which it ends
  std::function<bool()> until;  // WaitUntil
  PromiseBase* child = nullptr;           // the routine being awaited, if any
  PromiseBase* parent = nullptr;          // the routine awaiting this one, if any
  std::coroutine_handle<> continuation;   // the awaiting routine, if any
  std::coroutine_handle<> self;

  // Prepares a wait that began now (reads the frame and time from the service's clock).
  void BeginWait(WaitKind kind, double seconds);
};

}  // namespace routine_detail

class Routine {
 public:
  struct promise_type : routine_detail::PromiseBase {
    Routine get_return_object() {
      auto h = std::coroutine_handle<promise_type>::from_promise(*this);
      self = h;
      return Routine(h);
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Logged; the routine ends.
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine runs it (at once, up to its first wait) and resumes the awaiting routine
  // when it has finished.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      auto& pp = parent.promise();
      auto& cp = child.promise();
      cp.service = pp.service;
      cp.continuation = parent;
      cp.parent = &pp;
      pp.child = &cp;
      pp.wait = routine_detail::WaitKind::None;
      return child;
    }
    void await_resume() const noexcept {
      if (child && child.promise().parent) child.promise().parent->child = nullptr;
    }
  };
  Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

  // Internal: used by the timer service.
  Handle Release() { return std::exchange(handle_, {}); }
  Handle Get() const { return handle_; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Resumes in the next frame.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().BeginWait(routine_detail::WaitKind::Frame, 0); }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of frame time have passed (at least one frame).
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().BeginWait(routine_detail::WaitKind::Seconds, seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes in the first frame in which `pred()` is true; no wait when it is true already.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return !pred || pred(); }
  void await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.until = std::move(pred);
    p.BeginWait(routine_detail::WaitKind::Until, 0);
  }
  void await_resume() const noexcept {}
};

}  // namespace mirel
