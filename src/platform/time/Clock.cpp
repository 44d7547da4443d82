/*
 * Turns a measured delta into the values of one frame: the cut delta, the running time, the frame
 * count and the number of fixed steps, whose remainder stays in the accumulator.
 */
#include "platform/time/Clock.h"

#include <cmath>

namespace mirel {

void Clock::BeginFrame(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  if (dt > maxDelta_) dt = maxDelta_;
  delta_ = dt;
  time_ += dt;
  ++frames_;
  // A tiny tolerance so that frames of exactly 1/50 s give one step each despite rounding.
  fixedAccumulator_ += dt;
  const double step = kFixedDeltaTime;
  // A delta of 0.05 on an empty accumulator gives 2 steps and leaves 0.01.
  int steps = static_cast<int>(std::floor((fixedAccumulator_ + 1e-7) / step));
  if (steps < 0) steps = 0;
  fixedAccumulator_ -= steps * step;
  // The tolerance can grant a step slightly early, which leaves a tiny negative remainder.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  fixedSteps_ = steps;
}

void Clock::SetMaxDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) maxDelta_ = seconds;
}

float RealClock::MeasureDelta() {
  auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return 0;
  }
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return dt;
}

}  // namespace mirel
