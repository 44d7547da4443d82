#pragma once
// The engine's services as seen from a scene: behaviours reach the clock, timers, tweens, the
// event bus and input through the scene they live in. Forward declarations only, so the scene
// library does not depend on the libraries that implement them.

namespace mirel {

class Clock;
class TimerService;
class TweenService;
class EventBus;
class Input;
class TextMeasurer;

struct EngineServices {
  Clock* clock = nullptr;
  TimerService* timers = nullptr;
  TweenService* tweens = nullptr;
  EventBus* bus = nullptr;
  Input* input = nullptr;
  TextMeasurer* text = nullptr;  // measures texts for layout; the scene has a fallback estimate
};

}  // namespace mirel
