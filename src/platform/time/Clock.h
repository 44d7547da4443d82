#pragma once
// Frame time. The engine starts every frame with `BeginFrame(dt)`; everything read during the
// frame (delta time, time since start, frame count, fixed steps) stays the same until the next
// frame begins. `RealClock` measures real time between frames; `ManualClock` is advanced by
// tests and scripts, so a run is repeatable frame by frame.
//
// Fixed steps: the clock keeps an accumulator of frame time and tells how many steps of
// `FixedDeltaTime()` (1/50 s) the frame runs (`FixedSteps()`); the remainder carries over.
// A frame longer than `MaxDeltaTime()` (0.25 s by default; a breakpoint, a stalled window) is cut
// to that length so that one slow frame does not trigger an avalanche of catch-up work.

#include <chrono>
#include <cstdint>

namespace mirel {

class Clock {
 public:
  static constexpr float kFixedDeltaTime = 1.0f / 50.0f;

  virtual ~Clock() = default;

  // The delta of the frame about to begin, as this clock sees it (real time since the previous
  // frame, or the configured step of a manual clock).
  virtual float MeasureDelta() = 0;

  // Starts a new frame that lasted `dt` seconds (negative or non-finite values count as 0).
  void BeginFrame(float dt);

  // Seconds the current frame lasted (the time since the previous frame).
  float DeltaTime() const { return delta_; }
  // Seconds since the first frame, at the start of the current frame.
  double Time() const { return time_; }
  // Frames begun so far (1 during the first frame).
  uint64_t FrameCount() const { return frames_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  // Fixed steps the current frame runs.
  int FixedSteps() const { return fixedSteps_; }

  float MaxDeltaTime() const { return maxDelta_; }
  void SetMaxDeltaTime(float seconds);

 private:
  float delta_ = 0;
  double time_ = 0;
  uint64_t frames_ = 0;
  double fixedAccumulator_ = 0;
  int fixedSteps_ = 0;
  float maxDelta_ = 0.25f;
};

// Real time from the steady clock; the first frame has a delta of 0.
class RealClock final : public Clock {
 public:
  float MeasureDelta() override;

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

// Time that moves only when told: `MeasureDelta()` returns the configured frame step (1/60 s by
// default), and `Advance(dt)` begins a frame of any length.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(float frameStep = 1.0f / 60.0f) : step_(frameStep) {}
  float MeasureDelta() override { return step_; }
  float FrameStep() const { return step_; }
  void SetFrameStep(float seconds) { step_ = seconds; }
  void Advance(float dt) { BeginFrame(dt); }

 private:
  float step_;
};

}  // namespace mirel
