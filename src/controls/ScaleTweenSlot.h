#pragma once
// The one scale animation a control runs at a time: starting a new one stops the running one
// first, so a quick enter-exit-enter never leaves two tweens fighting over the scale.
//
// The tween lives with the control's node (it ends when the node is destroyed), not with the
// behaviour's enabled state, so the shrink that a hidden control runs on its way out still ends
// at its target. Without a tween service (a scene outside the engine) the scale is set at once.

#include <functional>

#include "platform/tween/Tween.h"

namespace mirel {

class Behaviour;

class ScaleTweenSlot {
 public:
  // Stops the running scale tween and tweens the node's scale to `scale` on all axes over
  // `duration` seconds; `then` runs when it ends (not when it is stopped).
  void To(Behaviour& control, float scale, float duration, std::function<void()> then = {});
  // Stops the running scale tween where it is.
  void Stop();
  bool Running() const { return tween_.IsActive(); }

 private:
  Tween tween_;
};

}  // namespace mirel
