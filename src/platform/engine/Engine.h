#pragma once
// The engine: the scene, the clock and the frame services, stepped one frame at a time.
//
// Engine::Step(dt) runs one frame in this fixed order:
//   1. clock        Clock::BeginFrame(dt): delta time, frame count, fixed steps
//   2. input        Input::BeginFrame: raw events since the last frame become this frame's state
//   3. recognisers  the touch recogniser hooks, in the order added (gestures -> bus events)
//   4. update       Scene::Update (pending Starts, then Update of every live behaviour), then
//                   Scene::FixedUpdate once per fixed step of the frame (50 per second)
//   5. timers       TimerService::Tick: due timers, then routines whose wait is over
//   6. tweens       TweenService::Tick
//   7. completions  the completion pump hooks (network replies, decoded images), in order
//   8. layout       Scene::Layout
//   9. render       the render hooks, in order
//  10. flush        Scene::FlushDestroyed: what was destroyed during the frame goes away
//
// The engine fills EngineServices and sets it on the scene, so behaviours reach the clock,
// timers, tweens, bus and input through Services(). Hooks may be added and removed from inside
// hooks; changes apply from the next frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/bus/EventBus.h"
#include "platform/engine/Services.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/TimerService.h"
#include "platform/time/WallClock.h"
#include "platform/tween/TweenService.h"

namespace mirel {

struct EngineSetup {
  Clock* clock = nullptr;        // not owned; null: the engine's own ManualClock (1/60 s frames)
  Scene* scene = nullptr;        // not owned; null: the engine's own scene of `sceneSettings`
  SceneSettings sceneSettings;
  TextMeasurer* text = nullptr;  // for layout; null: the scene's estimate
  // Not owned; the date and time of day for the engine's life (also WallClock::Current()); null:
  // the system's clock.
  const WallClock* wallClock = nullptr;
};

enum class HookKind { Recogniser, Completion, Render };
using HookId = uint64_t;
using FrameHook = std::function<void(float dt)>;

class Engine {
 public:
  explicit Engine(EngineSetup setup = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame that lasted `dt` seconds.
  void Step(float dt);
  // One frame as long as the clock measures (real time, or a manual clock's step).
  void Step() { Step(clock_->MeasureDelta()); }

  HookId AddHook(HookKind kind, FrameHook hook);
  void RemoveHook(HookId id);

  Scene& GetScene() { return *scene_; }
  Clock& GetClock() { return *clock_; }
  TimerService& Timers() { return timers_; }
  TweenService& Tweens() { return tweens_; }
  EventBus& Bus() { return bus_; }
  Input& GetInput() { return input_; }
  EngineServices& Services() { return services_; }

 private:
  struct Hook {
    HookId id;
    HookKind kind;
    std::shared_ptr<FrameHook> fn;
  };
  void RunHooks(HookKind kind, float dt);

  std::unique_ptr<ManualClock> ownClock_;
  std::unique_ptr<WallClock::Scoped> wallClockScope_;
  Clock* clock_;
  TimerService timers_;
  TweenService tweens_;
  EventBus bus_;
  Input input_;
  EngineServices services_;
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  // Declared last: the scene goes first, while the services its behaviours use still exist.
  std::unique_ptr<Scene> ownScene_;
  Scene* scene_;
};

}  // namespace mirel
