/*
 * Shows and hides a page: entering scales the root node up from zero and stamps the entry time,
 * while leaving deactivates the panel and notifies the raycaster. The root may be another node
 * than the panel's own, so scaling acts on the first and activation on the second.
 */
#include "shell/UI_BasePanel.h"

#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/time/WallClock.h"
#include "platform/tween/TweenService.h"

namespace mirel {

Node& UI_BasePanel::panel() {
  if (!mRect) mRect = NodeRef(&GetNode());
  return *mRect.Get();
}

const std::string& UI_BasePanel::PanelName() const { return GetNode().Name(); }

std::chrono::system_clock::time_point UI_BasePanel::Now() const { return WallClock::Or(Services().wallClock).Now(); }

void UI_BasePanel::OnEnter() {
  Node& root = panel();
  // A page entered again during its zoom would otherwise have the old tween still writing the
  // scale reset below.
  enterTween_.Kill();
  root.localScale = {0, 0, 0};
  GetNode().SetActive(true);
  if (TweenService* tweens = HasScene() ? Services().tweens : nullptr) {
    enterTween_ = tweens->DOScale(&root, 1.0f, EnterTime);
  } else {
    root.localScale = {1, 1, 1};  // no engine: no animation, shown at once
  }
  IsEnter = true;
  M_StartTime = TimeText::LocalDateTime(Now());
}

void UI_BasePanel::OnExit() {
  GetNode().SetActive(false);
  IsEnter = false;
  if (MirelRaycaster::Instance) MirelRaycaster::Instance->OnUiChanged();
}

}  // namespace mirel
