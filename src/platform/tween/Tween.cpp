/*
 * Carries out the calls on a tween handle by changing the shared TweenCore, which the service
 * reads at its next step. Each call goes through Live, which turns a gone or killed core into
 * null. Alive asks more: whether the token, the target and the owner still allow the tween to run.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/log/Log.h"

namespace mirel {

namespace tween_detail {

bool TweenCore::Alive() const {
  if (killed || (hasLife && life.expired())) return false;
  if (destroyed && destroyed(destroyedArg)) return false;
  // The flag tells a tween without an owner from one whose owner is gone, since both weak pointers
  // lock to null.
  if (owned) {
    auto o = owner.lock();
    if (!o || o->epoch != ownerEpoch) return false;
  }
  return true;
}

// Yoyo mirrors before easing: in loop 1, t = 0.25 becomes 0.75, which OutQuad eases to 0.9375.
// Incremental adds whole changes afterwards: eased 0.5 in loop 2 gives 2.5.
float TweenCore::ProgressOf(int loopIndex, float t) const {
  float linear = (loopType == LoopType::Yoyo && loopIndex % 2 == 1) ? 1 - t : t;
  float eased = EaseValue(ease, linear);
  if (loopType == LoopType::Incremental) eased += static_cast<float>(loopIndex);
  return eased;
}

}  // namespace tween_detail

using tween_detail::TweenCore;

std::shared_ptr<TweenCore> Tween::Live() const {
  auto core = core_.lock();
  if (!core || core->killed) return nullptr;
  return core;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto c = Live()) c->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto c = Live()) {
    c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative() {
  if (auto c = Live()) {
    if (c->started)
      Log::Error("tween: SetRelative on a tween that has already started is ignored");
    else
      c->relative = true;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto c = Live()) c->delay = (std::isfinite(seconds) && seconds > 0) ? seconds : 0;
  return *this;
}

Tween& Tween::SetOwner(const TaskOwnerPtr& owner) {
  if (auto c = Live()) {
    c->owner = owner;
    c->owned = owner != nullptr;
    c->ownerEpoch = owner ? owner->epoch : 0;
  }
  return *this;
}

Tween& Tween::WatchDestroyed(bool (*destroyed)(const void*), const void* arg) {
  if (auto c = Live()) {
    c->destroyed = destroyed;
    c->destroyedArg = arg;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto c = Live()) c->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto c = Live()) c->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::Pause() {
  if (auto c = Live()) c->paused = true;
  return *this;
}

Tween& Tween::Play() {
  if (auto c = Live()) c->paused = false;
  return *this;
}

void Tween::Kill(KillMode mode) {
  auto c = Live();
  if (!c) return;
  // A tween whose target or owner is gone is only marked, as Capture and Apply could touch a dead
  // target.
  if (mode == KillMode::Stop || !c->Alive()) {
    c->killed = true;
    return;
  }
  if (!c->started) {
    c->Capture();
    c->started = true;
  }
  // The final loop decides the value: a Yoyo tween of 2 loops ends in loop 1 at progress 1, back
  // at its start.
  c->Apply(c->loops < 0 ? c->loop : c->loops - 1, 1.0f);
  // Marked before the action runs, so a Kill from inside it finds nothing to end and cannot run it
  // twice.
  c->killed = true;
  if (auto done = std::move(c->onComplete)) done();
}

bool Tween::IsPlaying() const {
  auto c = Live();
  return c && c->Alive() && !c->paused;
}

bool Tween::IsActive() const {
  auto c = Live();
  return c && c->Alive();
}

float Tween::Elapsed() const {
  auto c = Live();
  return c ? c->elapsed : 0;
}

float Tween::Duration() const {
  auto c = Live();
  return c ? c->duration : 0;
}

}  // namespace mirel
