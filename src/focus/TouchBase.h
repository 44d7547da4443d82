#pragma once
// The common base of the focus managers (the grid manager TouchMove, the panel manager and the
// irregular-layout manager): behaviours that, in focus mode, move a highlight over a page's
// controls on the touchpad's swipe steps and click the focused control on a tap. It holds
// nothing of its own; the shared row model is in FocusRows.h and the scroll rule in
// FocusScroll.h.

#include "core/MsgKey.h"
#include "focus/FocusPos.h"
#include "focus/FocusScroll.h"
#include "input/BasePointerHandler.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace mirel {

class TouchBase : public Behaviour {
 protected:
  // Listens to the touchpad's steps and tap for `manager` (this behaviour): TouchX and TouchY to
  // its OnTouchX / OnTouchY, TouchClick to its OnTouchClick. Whatever it listened to before is
  // removed first, so a manager shown twice never moves twice for one step. Returns the bus, for
  // the manager's own keys; null when the engine has none (nothing is listened to).
  template <class Manager>
  EventBus* ListenToTouchpad(Manager& manager) {
    EventBus* bus = Services().bus;
    if (!bus) return nullptr;
    bus->RemoveAllListeners(&manager);
    MsgKey::Listen(*bus, MsgKey::TouchX, &manager, [&manager](int x) { manager.OnTouchX(x); });
    MsgKey::Listen(*bus, MsgKey::TouchY, &manager, [&manager](int y) { manager.OnTouchY(y); });
    MsgKey::Listen(*bus, MsgKey::TouchClick, &manager, [&manager] { manager.OnTouchClick(); });
    return bus;
  }
  // Removes every listener of this manager (when it is hidden).
  void StopListening() {
    if (EventBus* bus = Services().bus) bus->RemoveAllListeners(this);
  }
  // One frame of the scroll rule (FocusScroll.h) for `focused`, the control at `pos`: nothing
  // without that control, the scrolling `content` or the engine's tweens.
  void KeepInView(BasePointerHandler* focused, FocusPos pos, Node* content, FocusScrollBand band, FocusPos& tweenerPos,
                  Tween& tweenerDown);
};

// True in focus mode: the raycaster's IsLockScreen, or true when there is no raycaster (focus
// mode is the input mode of every browsing page).
bool IsFocusMode();

}  // namespace mirel
