#include "shell/ShellBehaviours.h"

#include "input/MirelRaycaster.h"
#include "input/UI_TouchPad.h"
#include "shell/UIManager.h"
#include "shell/UI_BasePanel.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

void RegisterShellBehaviours() {
  BehaviourRegistry::Register<UI_BasePanel>();
  BehaviourRegistry::Register<UI_ReturnPanel>();
  BehaviourRegistry::Register<UIManager>();
  BehaviourRegistry::Register<MirelRaycaster>();
  BehaviourRegistry::Register<UI_TouchPad>();
}

}  // namespace mirel
