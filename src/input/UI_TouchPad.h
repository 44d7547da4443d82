#pragma once
// The touchpad screen on the phone's own display: a blank surface the finger works on, the
// marker that follows the finger in cursor mode, and the login form, shown here so that the
// user can type on the phone.
//
// The lock screen joins this screen with its own issue; until then there is nothing to lock.

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class UI_TouchPad : public Behaviour {
  MIREL_BEHAVIOUR(UI_TouchPad)
 public:
  NodeRef LoginPanel;   // the phone login form
  NodeRef touchPoint;   // the marker under the finger in cursor mode
  bool showLogin = false;

  static void DeclareFields(Fields<UI_TouchPad> f) {
    f.Field("LoginPanel", &UI_TouchPad::LoginPanel).Field("touchPoint", &UI_TouchPad::touchPoint);
  }

  // Shows the touchpad screen.
  void Active();
  // Places the marker at `position` (phone pixels), showing it when hidden; while the login
  // form shows, hides the marker instead.
  void SyncTouchPoint(Vec2 position);
  void HideTouchPoint();
  void ShowTouchPoint();
  // Shows or hides the login form (and remembers it in showLogin).
  void ShowLoginPanel(bool show);

 private:
  bool missingFormLogged_ = false;
};

}  // namespace mirel
