/*
 * Passes press and release of the handle to the drag target on mPanel and animates the handle's
 * scale. The two are independent: without a panel the handle still scales.
 */
#include "input/SlideHandleHelper.h"

#include "input/ISlideDragTarget.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenService.h"

namespace mirel {

ISlideDragTarget* SlideHandleHelper::Panel() {
  Node* node = mPanel.Get();
  ISlideDragTarget* panel = node ? node->GetComponent<ISlideDragTarget>() : nullptr;
  // Panel runs on each press and release, so the flag limits the error to one entry per component.
  if (!panel && !missingPanelLogged_) {
    Log::Error("SlideHandleHelper: {} has no progress bar panel (mPanel)", GetNode().Path());
    missingPanelLogged_ = true;
  }
  return panel;
}

void SlideHandleHelper::OnPointerDown(Vec2) {
  if (ISlideDragTarget* panel = Panel()) panel->OnDragStart();
  if (TweenService* tweens = HasScene() ? Services().tweens : nullptr)
    tweens->DOScale(&GetNode(), kHeldScale, kHeldSeconds).SetOwner(Owner());
}

void SlideHandleHelper::OnPointerUp(Vec2) {
  if (ISlideDragTarget* panel = Panel()) panel->OnDragEnd();
  if (TweenService* tweens = HasScene() ? Services().tweens : nullptr) {
    // A release before kHeldSeconds is up would leave the growing tween running against the
    // shrinking one.
    tweens->Kill(&GetNode());
    tweens->DOScale(&GetNode(), kReleasedScale, kReleasedSeconds).SetOwner(Owner());
  }
}

}  // namespace mirel
