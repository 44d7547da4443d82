#pragma once
// The date and time of day, as the portal's texts and signatures read it: one wall clock in the
// engine's services (EngineServices::wallClock), the system's clock unless a test fixes it.
//
//   ManualWallClock fixed(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
//   EngineSetup setup;  setup.wallClock = &fixed;        // behaviours read Services().wallClock
//   WallClock::Current().Now();                         // code without a scene (static services)
//
// Current() is the system's clock, unless a wall clock is installed: an engine given one in its
// setup installs it for its life, and a test without an engine may install one with
// WallClock::Scoped. Frame time is another matter: it comes from Clock (platform/time/Clock.h).

#include <chrono>

namespace mirel {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~WallClock() = default;
  virtual TimePoint Now() const = 0;

  // The process's wall clock (see above).
  static const WallClock& Current();
  // `clock`, or Current() when it is null (a scene whose engine set none).
  static const WallClock& Or(const WallClock* clock) { return clock ? *clock : Current(); }
  // Makes `clock` the process's wall clock for the life of this object (then the previous one
  // is back). Main thread.
  class Scoped {
   public:
    explicit Scoped(const WallClock& clock);
    ~Scoped();
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    const WallClock* previous_;
    const WallClock* clock_;
  };
};

// The system's clock.
class SystemWallClock final : public WallClock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

// A wall clock that shows the time it was set to.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(TimePoint at = {}) : at_(at) {}
  TimePoint Now() const override { return at_; }
  void Set(TimePoint at) { at_ = at; }
  void Advance(std::chrono::system_clock::duration by) { at_ += by; }

 private:
  TimePoint at_;
};

}  // namespace mirel
