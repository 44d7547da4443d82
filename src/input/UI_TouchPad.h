#pragma once
// The touchpad screen on the phone's own display: a blank surface the finger works on, the
// marker that follows the finger in cursor mode, the login form, shown here so that the user can
// type on the phone, and the lock screen.
//
// While the login form shows (showLogin) the marker stays hidden. The lock screen is any
// component on `lockScreenPanel` that implements ILockScreenPanel.

#include <functional>

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class UI_TouchPad : public Behaviour {
  MIREL_BEHAVIOUR(UI_TouchPad)
 public:
  NodeRef LoginPanel;       // the phone login form
  NodeRef touchPoint;       // the marker under the finger in cursor mode
  NodeRef lockScreenPanel;  // the lock screen (a node with an ILockScreenPanel component)
  bool showLogin = false;

  static void DeclareFields(Fields<UI_TouchPad> f) {
    f.Field("LoginPanel", &UI_TouchPad::LoginPanel)
        .Field("touchPoint", &UI_TouchPad::touchPoint)
        .Field("lockScreenPanel", &UI_TouchPad::lockScreenPanel);
  }

  // Shows the touchpad screen.
  void Active();
  // Places the marker at `position` (phone pixels), showing it when hidden; while the login
  // form shows, hides the marker instead.
  void SyncTouchPoint(Vec2 position);
  void HideTouchPoint();
  // Shows the marker, unless the login form shows.
  void ShowTouchPoint();
  // Shows or hides the login form (and remembers it in showLogin); showing it hides the marker.
  void ShowLoginPanel(bool show);
  // Locks the screen through the lock screen panel: true when it was locked now, false when it
  // was locked already or there is no lock screen (logged).
  bool LockScreen(std::function<void()> onUnlockEvent);

 private:
  bool missingFormLogged_ = false;
};

}  // namespace mirel
