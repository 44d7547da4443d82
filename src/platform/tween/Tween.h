#pragma once
// A running tween and the handle to it.
//
// A tween moves one value from its start (read when it starts, after its delay) to its end over
// a duration, eased (OutQuad by default). Its life is tied to a liveness token (the node or
// component it animates) and optionally to a task owner (SetOwner): when either is gone (or the
// owner was disabled after SetOwner) the tween ends silently, without its completion action.
//
// Relative tweens (SetRelative: end = start + value) apply their change as a delta each frame,
// so relative tweens of one property add up: +100 and +50 running together end at +150.
//
// Loops: SetLoops(count, type), count -1 = endless. Restart runs each loop from the start again;
// Incremental continues each loop from where the previous ended; Yoyo runs odd loops backwards.
//
// `Tween` is a weak handle; copies share the tween. Every call on a handle whose tween has ended
// does nothing, so handles may be kept and used freely.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/math/Vector.h"
#include "platform/time/TaskOwner.h"
#include "platform/tween/Ease.h"

namespace mirel {

enum class LoopType { Restart, Incremental, Yoyo };
// What killing a tween does to its value and completion action.
enum class KillMode {
  Stop,      // the value stays where it is; no completion action
  Complete,  // jump to the end value and run the completion action
};

namespace tween_detail {

// Arithmetic on the animated value types.
inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Scale(float a, float s) { return a * s; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec2 Scale(Vec2 a, float s) { return a * s; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Vec3 Scale(Vec3 a, float s) { return a * s; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// The state every tween shares; the value type lives in ValueTween.
struct TweenCore {
  virtual ~TweenCore() = default;

  // Reads the start value (and, for relative tweens, takes the value as the change).
  virtual void Capture() = 0;
  // Sets the value for progress `t` (0..1, before easing) of loop `loop`.
  virtual void Apply(int loop, float t) = 0;

  bool Alive() const;
  float ProgressOf(int loop, float t) const;

  std::weak_ptr<const void> life;
  bool hasLife = false;  // tweens without a token live until they end
  // Optional: true once the target is marked for destruction (checked after `life`, so the
  // argument is still alive when it is called).
  bool (*destroyed)(const void*) = nullptr;
  const void* destroyedArg = nullptr;
  TaskOwnerWeak owner;
  uint64_t ownerEpoch = 0;
  bool owned = false;
  const void* target = nullptr;  // the node, for killing all tweens of a node

  float duration = 0;
  float delay = 0;
  float elapsed = 0;  // within the current loop
  int loops = 1;      // -1 endless
  int loop = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool relative = false;
  bool started = false;  // start value read
  bool fresh = true;     // joined in the frame it was created: no time passes for it yet
  uint64_t bornFrame = 0;  // the clock's frame at creation (when the service has a clock)
  bool paused = false;
  bool killed = false;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
};

template <typename T>
struct ValueTween final : TweenCore {
  std::function<T()> get;
  std::function<void(T)> set;
  T value{};   // the end (absolute) or the change (relative)
  T start{};
  T change{};
  T lastOffset{};

  void Capture() override {
    start = get();
    change = relative ? value : Sub(value, start);
    lastOffset = T{};
  }
  void Apply(int loopIndex, float t) override {
    T offset = Scale(change, ProgressOf(loopIndex, t));
    if (relative) {
      set(Add(get(), Sub(offset, lastOffset)));
    } else {
      set(Add(start, offset));
    }
    lastOffset = offset;
  }
};

}  // namespace tween_detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // count: loops to run (1 = once; -1 = endless; 0 counts as 1).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // The value given is a change from the start value. Only before the tween has started.
  Tween& SetRelative();
  // Seconds before the tween starts (and reads its start value).
  Tween& SetDelay(float seconds);
  // Ends the tween silently when `owner` is destroyed or disabled.
  Tween& SetOwner(const TaskOwnerPtr& owner);
  Tween& OnComplete(std::function<void()> fn);
  // After every frame's new value.
  Tween& OnUpdate(std::function<void()> fn);
  Tween& Pause();
  Tween& Play();

  // Also ends the tween silently once `destroyed(arg)` is true (checked after the liveness token).
  Tween& WatchDestroyed(bool (*destroyed)(const void*), const void* arg);

  // Ends the tween; with KillMode::Complete, jumps to its end value and runs the completion
  // action first (an endless tween ends at the end of its current loop).
  void Kill(KillMode mode = KillMode::Stop);
  void Complete() { Kill(KillMode::Complete); }

  // True from creation (its delay included) until it completes or is killed, while not paused.
  bool IsPlaying() const;
  // True until it completes or is killed (also while paused).
  bool IsActive() const;
  float Elapsed() const;
  float Duration() const;

 private:
  std::shared_ptr<tween_detail::TweenCore> Live() const;
  std::weak_ptr<tween_detail::TweenCore> core_;
};

}  // namespace mirel
