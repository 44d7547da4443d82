/*
 * Switches the parts of the touchpad screen on and off through node references that may be unset.
 * showLogin overrules the marker: each method that would show it checks the flag first.
 */
#include "input/UI_TouchPad.h"

#include "input/ILockScreenPanel.h"
#include "platform/log/Log.h"

namespace mirel {

void UI_TouchPad::Active() { GetNode().SetActive(true); }

void UI_TouchPad::SyncTouchPoint(Vec2 position) {
  if (showLogin) {
    HideTouchPoint();
    return;
  }
  Node* marker = touchPoint.Get();
  if (!marker) return;
  if (!marker->ActiveSelf()) marker->SetActive(true);
  marker->SetPosition(position);
}

void UI_TouchPad::HideTouchPoint() {
  if (Node* marker = touchPoint.Get()) marker->SetActive(false);
}

void UI_TouchPad::ShowTouchPoint() {
  if (showLogin) return;
  if (Node* marker = touchPoint.Get()) marker->SetActive(true);
}

void UI_TouchPad::ShowLoginPanel(bool show) {
  // Stored before the form is looked up, so the marker stays hidden even when no form is set.
  showLogin = show;
  if (show) HideTouchPoint();
  Node* form = LoginPanel.Get();
  if (!form) {
    // The flag keeps repeated calls from filling the log.
    if (!missingFormLogged_) Log::Error("UI_TouchPad: {} has no login form (LoginPanel)", GetNode().Path());
    missingFormLogged_ = true;
    return;
  }
  form->SetActive(show);
}

bool UI_TouchPad::LockScreen(std::function<void()> onUnlockEvent) {
  Node* node = lockScreenPanel.Get();
  ILockScreenPanel* panel = node ? node->GetComponent<ILockScreenPanel>() : nullptr;
  if (!panel) {
    Log::Error("UI_TouchPad: {} has no lock screen (lockScreenPanel); the screen is not locked", GetNode().Path());
    return false;
  }
  // The callback is handed on to the panel; when no panel is found it is dropped uncalled.
  return panel->Active(std::move(onUnlockEvent));
}

}  // namespace mirel
