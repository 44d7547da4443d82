/*
 * Steps the tweens once per Tick and ends them. Add puts a new tween in pending_; the next Tick
 * moves it to active_, and Advance spends the frame time on it: first the delay, then the loops.
 * User actions run in the middle of this and may create or kill tweens, so killed ones are only
 * flagged during the phase and leave active_ after the loop.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace mirel {

using tween_detail::TweenCore;

TweenService::TweenService(const Clock* clock) : clock_(clock) {}
TweenService::~TweenService() = default;

Tween TweenService::Add(std::shared_ptr<TweenCore> core, float duration) {
  core->duration = (std::isfinite(duration) && duration > 0) ? duration : 0;
  // Created during the phase: starts next frame with that frame's time. Created elsewhere: joins
  // this frame's phase without time passing.
  core->fresh = !inTick_;
  if (clock_) core->bornFrame = clock_->FrameCount();
  Tween handle(core);
  pending_.push_back(std::move(core));
  return handle;
}

void TweenService::Finish(TweenCore& t) {
  t.killed = true;
  if (auto done = std::move(t.onComplete)) done();
}

void TweenService::Advance(TweenCore& t, float dt) {
  if (t.delay > 0) {
    t.delay -= dt;
    if (t.delay > 0) return;
    // The time left over counts towards the tween: a delay of 0.1 with a step of 0.25 leaves 0.15.
    dt = -t.delay;
    t.delay = 0;
  }
  if (!t.started) {
    t.Capture();
    t.started = true;
  }
  const int lastLoop = t.loops < 0 ? -1 : t.loops - 1;
  if (t.duration <= 0) {
    // A tween of no duration lands on its end value at once.
    t.Apply(lastLoop < 0 ? t.loop : lastLoop, 1.0f);
    if (t.onUpdate) t.onUpdate();
    if (t.Alive()) Finish(t);
    return;
  }
  t.elapsed += dt;
  if (t.elapsed >= t.duration) {
    // A long step can pass several loops: duration 0.5 and elapsed 1.2 give 2. With 3 loops, loop
    // 0 moves on to loop 2 at elapsed 0.2; with 2 loops the tween ends in loop 1.
    const auto passed = static_cast<long long>(std::floor(t.elapsed / t.duration));
    if (lastLoop >= 0 && t.loop + passed > lastLoop) {
      t.loop = lastLoop;
      t.elapsed = t.duration;
      t.Apply(t.loop, 1.0f);
      if (t.onUpdate) t.onUpdate();
      // The update action may have killed the tween or destroyed its target; then no completion
      // action follows.
      if (t.Alive()) Finish(t);
      return;
    }
    t.loop += static_cast<int>(passed);
    t.elapsed -= static_cast<float>(passed) * t.duration;
  }
  t.Apply(t.loop, t.elapsed / t.duration);
  if (t.onUpdate) t.onUpdate();
}

void TweenService::Tick(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  inTick_ = true;
  for (auto& t : pending_) active_.push_back(std::move(t));
  pending_.clear();
  // Index loop: tweens created by actions below go to pending_, not into this list.
  for (size_t i = 0; i < active_.size(); ++i) {
    auto t = active_[i];  // keep alive through its own actions
    if (!t->Alive()) {
      t->killed = true;  // target or owner gone: silently
      continue;
    }
    if (t->paused) continue;
    // With a clock, only steps in the creation frame take no time, so a tween made after this
    // frame's phase gets the full dt in the next; without one, its first step takes none.
    const bool fresh = clock_ ? t->bornFrame == clock_->FrameCount() : t->fresh;
    const float step = fresh ? 0.0f : dt;
    t->fresh = false;
    Advance(*t, step);
  }
  std::erase_if(active_, [](const auto& t) { return t->killed; });
  inTick_ = false;
}

int TweenService::KillTarget(const void* target, KillMode mode) {
  if (!target) return 0;
  // Collected first, because a completion action may create tweens and so change the lists; those
  // new ones are not killed.
  std::vector<std::shared_ptr<TweenCore>> matched;
  for (const auto* list : {&active_, &pending_})
    for (const auto& t : *list)
      if (t->target == target && !t->killed) matched.push_back(t);
  int count = 0;
  for (auto& t : matched) {
    if (t->killed) continue;  // ended by an earlier completion action
    Tween(t).Kill(mode);
    ++count;
  }
  return count;
}

int TweenService::Kill(const Node* node, KillMode mode) { return KillTarget(node, mode); }

int TweenService::CountOf(const Node* node) const {
  int count = 0;
  for (const auto* list : {&active_, &pending_})
    for (const auto& t : *list)
      if (node && t->target == node && t->Alive()) ++count;
  return count;
}

void TweenService::Clear() {
  // Flagging matters even for a list that is dropped: a KillTarget in progress still holds its
  // tweens and skips the flagged ones.
  for (auto& t : active_) t->killed = true;
  for (auto& t : pending_) t->killed = true;
  if (!inTick_) active_.clear();
  pending_.clear();
}

size_t TweenService::ActiveCount() const {
  size_t n = 0;
  for (const auto* list : {&active_, &pending_})
    for (const auto& t : *list)
      if (t->Alive()) ++n;
  return n;
}

}  // namespace mirel
