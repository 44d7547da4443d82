/*
 * Connects a focus manager to the scroll rule for its focused control, and answers whether focus
 * mode is on.
 */
#include "focus/TouchBase.h"

#include "input/MirelRaycaster.h"
#include "platform/tween/TweenService.h"

namespace mirel {

void TouchBase::KeepInView(BasePointerHandler* focused, FocusPos pos, Node* content, FocusScrollBand band,
                           FocusPos& tweenerPos, Tween& tweenerDown) {
  // Services are reached through the scene, so a manager outside one skips the frame.
  TweenService* tweens = HasScene() ? Services().tweens : nullptr;
  if (!focused || !content || !tweens) return;
  KeepFocusedInView(*tweens, Owner(), *content, focused->GetNode(), band, pos, tweenerPos, tweenerDown);
}

bool IsFocusMode() { return MirelRaycaster::Instance ? MirelRaycaster::Instance->IsLockScreen : true; }

}  // namespace mirel
