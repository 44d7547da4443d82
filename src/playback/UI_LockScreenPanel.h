#pragma once
// The lock screen on the phone's display (inside the touchpad screen): while a video plays, an
// idle period or the lock button covers the phone with it, so a stray touch neither moves the
// cursor nor clicks the player. Locked, the input is in focus mode and the return menu does not
// listen to long presses; a tap anywhere brings the unlock control back, and holding the unlock
// control (UI_LongPressButton) unlocks and runs the action given at locking, once.
//
//   pad.LockScreen([&] { panel.screenIsLock = false; });   // through UI_TouchPad

#include <functional>

#include "input/ILockScreenPanel.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/tween/Tween.h"

namespace mirel {

class UI_ReturnPanel;

class UI_LockScreenPanel : public Behaviour, public ILockScreenPanel {
  MIREL_BEHAVIOUR(UI_LockScreenPanel)
 public:
  static constexpr float kFadeInSeconds = 2.0f;

  Ref<OpacityGroup> m_Canvas;
  NodeRef panelButton;    // the tappable area over the phone screen
  NodeRef unlockButton;   // the hold-to-unlock control
  bool isActived = false;
  std::function<void()> OnUnLockEvent;
  Ref<UI_ReturnPanel> uI_ReturnPanel;  // the panel stack's return menu when unset

  static void DeclareFields(Fields<UI_LockScreenPanel> f) {
    f.Field("m_Canvas", &UI_LockScreenPanel::m_Canvas)
        .Field("panelButton", &UI_LockScreenPanel::panelButton)
        .Field("unlockButton", &UI_LockScreenPanel::unlockButton);
  }

  // Locks; false (and nothing else) when locked already.
  bool Active(std::function<void()> onUnlockEvent) override;
  void Unactive();
  void OnShowClick();

 private:
  UI_ReturnPanel* ReturnMenu();
  void Bind();
  bool bound_ = false;
  Tween fade_;
};

}  // namespace mirel
