/*
 * Covers the phone screen and gives it back on a long press. Active binds the controls on first
 * use, takes the return menu off the raycaster's listeners, fades the panel in and sets the
 * raycaster's lock flag; Unactive reverses this and then runs the stored unlock action.
 */
#include "playback/UI_LockScreenPanel.h"

#include "core/PortalContext.h"
#include "input/BasePointerHandler.h"
#include "input/MirelRaycaster.h"
#include "input/UI_LongPressButton.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenService.h"
#include "shell/UIManager.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

UI_ReturnPanel* UI_LockScreenPanel::ReturnMenu() {
  if (!uI_ReturnPanel && PortalOf(*this).stack) uI_ReturnPanel = PortalOf(*this).stack->M_ReturnPanel;
  return uI_ReturnPanel.Get();
}

void UI_LockScreenPanel::Bind() {
  // Active calls this on each lock; without the flag the handlers would be added again each time.
  if (bound_) return;
  bound_ = true;
  if (Node* area = panelButton.Get()) {
    if (auto* button = area->GetComponent<BasePointerHandler>())
      button->OnClickEvent.Add(this, [this](Vec2) { OnShowClick(); });
  }
  if (Node* unlock = unlockButton.Get()) {
    if (auto* hold = unlock->GetComponent<UI_LongPressButton>()) hold->OnLongPressEvent.Add(this, [this] { Unactive(); });
  }
}

bool UI_LockScreenPanel::Active(std::function<void()> onUnlockEvent) {
  // Leaves before the new action is stored, so the one from the first lock stays in force.
  if (isActived) return false;
  Bind();
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->RemoveListen(ReturnMenu());
  Log::Debug("锁屏激活了!");
  OnUnLockEvent = std::move(onUnlockEvent);
  isActived = true;
  OpacityGroup* group = m_Canvas.Get();
  if (group) group->alpha = 0;
  GetNode().SetActive(true);
  if (Node* unlock = unlockButton.Get()) unlock->SetActive(true);
  // An earlier fade must end first, or two tweens would write the same alpha.
  fade_.Kill();
  if (group) {
    if (TweenService* tweens = Services().tweens) {
      fade_ = tweens->DOFade(group, 1, kFadeInSeconds).SetOwner(Owner());
    } else {
      // Without a tween service the panel is opaque at once instead of staying at alpha 0.
      group->alpha = 1;
    }
  }
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->IsLockScreen = true;
  return true;
}

void UI_LockScreenPanel::Unactive() {
  Log::Debug("解锁");
  MirelRaycaster* ray = PortalOf(*this).raycaster;
  if (PortalOf(*this).stack && PortalOf(*this).stack->isWebView && ray) ray->ShowRayIcon(true);
  if (ray) ray->RegisterListen(ReturnMenu());
  // The lock state is put back before the action runs, so an action that locks again is not undone
  // here.
  isActived = false;
  fade_.Kill();
  if (OpacityGroup* group = m_Canvas.Get()) group->alpha = 0;
  GetNode().SetActive(false);
  if (ray) ray->IsLockScreen = false;
  // Run once: a later unlock without a new lock runs nothing.
  if (auto action = std::exchange(OnUnLockEvent, nullptr)) action();
}

void UI_LockScreenPanel::OnShowClick() {
  if (Node* unlock = unlockButton.Get()) unlock->SetActive(true);
}

}  // namespace mirel
