#include "shell/ShellBehaviours.h"

#include "controls/ControlBehaviours.h"
#include "focus/FocusBehaviours.h"
#include "input/InputBehaviours.h"
#include "shell/UIManager.h"
#include "shell/PageWait.h"
#include "shell/UI_BasePanel.h"
#include "shell/UI_LoadPanel.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

void RegisterShellBehaviours() {
  BehaviourRegistry::Register<UI_BasePanel>();
  BehaviourRegistry::Register<UI_ReturnPanel>();
  BehaviourRegistry::Register<UI_LoadPanel>();
  BehaviourRegistry::Register<PageWait>();
  BehaviourRegistry::Register<UIManager>();
  // What the shell's layouts place besides its own classes.
  RegisterInputBehaviours();
  RegisterControlBehaviours();
  RegisterFocusBehaviours();
}

}  // namespace mirel
