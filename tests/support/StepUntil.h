#pragma once
// Test helper shared by every test folder: steps something (an engine frame, a transport pump)
// until a condition holds, bounded by real time rather than by a number of steps, so a test that
// waits for real network, disk or decoder work passes on a loaded machine as on a quiet one.
//
//   ASSERT_TRUE(StepUntil([&] { engine.Step(1.0f / 60); }, [&] { return loaded; }));
//   ASSERT_TRUE(StepEngineUntil(engine, [&] { return loaded; }));   // 1/60 s frames
//
// Between steps `pause` runs (by default a 1 ms sleep) so worker threads and servers get the CPU.

#include <chrono>
#include <functional>
#include <thread>

namespace mirel {

// Real seconds a test waits for real I/O before it gives up: far beyond what any wait takes on a
// loaded machine, so reaching it means the awaited thing never happens.
inline constexpr double kRealIoLimitSeconds = 30;

inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      double limitSeconds = kRealIoLimitSeconds, const std::function<void()>& pause = {}) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    step();
    if (done()) return true;
    if (pause) pause();
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Steps an engine (anything with Step(float)) in frames of `frameSeconds` until `done` holds.
template <class EngineLike>
bool StepEngineUntil(EngineLike& engine, const std::function<bool()>& done, double limitSeconds = kRealIoLimitSeconds,
                     float frameSeconds = 1.0f / 60) {
  return StepUntil([&] { engine.Step(frameSeconds); }, done, limitSeconds);
}

}  // namespace mirel
