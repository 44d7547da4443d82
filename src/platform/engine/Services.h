#pragma once
// The engine's services as seen from a scene: behaviours reach the clock, timers, tweens, the
// event bus and input through the scene they live in. Forward declarations only, so the scene
// library does not depend on the libraries that implement them.

#include <functional>
#include <memory>

namespace mirel {

class Clock;
class WallClock;
class TimerService;
class TweenService;
class EventBus;
class Input;
class TextMeasurer;

// The product's own collaborators for its behaviours (the application's context). The platform
// only carries it for the product, one per engine; what it holds is the product's business.
class ProductContext {
 public:
  virtual ~ProductContext() = default;
};

struct EngineServices {
  Clock* clock = nullptr;
  TimerService* timers = nullptr;
  TweenService* tweens = nullptr;
  EventBus* bus = nullptr;
  Input* input = nullptr;
  TextMeasurer* text = nullptr;  // measures texts for layout; the scene has a fallback estimate
  // The date and time of day (null: WallClock::Current(), the system's clock unless fixed).
  const WallClock* wallClock = nullptr;
  // Called with the address of every behaviour destroyed (after its OnDestroy): the engine
  // removes the bus listeners it owned, so no listener outlives its behaviour.
  std::function<void(const void* behaviour)> behaviourGone;
  // The product's context (made by the product on first use; dropped with the engine).
  std::shared_ptr<ProductContext> product;
};

}  // namespace mirel
