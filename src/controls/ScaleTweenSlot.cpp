/*
 * Holds the handle of a control's scale tween and replaces it on each call of To. The old tween is
 * stopped even if the control has no node.
 */
#include "controls/ScaleTweenSlot.h"

#include "platform/scene/Node.h"
#include "platform/tween/TweenService.h"

namespace mirel {

void ScaleTweenSlot::To(Behaviour& control, float scale, float duration, std::function<void()> then) {
  Stop();
  Node* node = control.NodePtr();
  if (!node) return;
  TweenService* tweens = control.HasScene() ? control.Services().tweens : nullptr;
  if (!tweens) {
    node->localScale = {scale, scale, scale};
    // Without a tween service the callback runs before To returns, so the caller must be ready for
    // it by then.
    if (then) then();
    return;
  }
  tween_ = tweens->DOScale(node, scale, duration);
  if (then) tween_.OnComplete(std::move(then));
}

void ScaleTweenSlot::Stop() {
  tween_.Kill();
  tween_ = Tween();
}

}  // namespace mirel
