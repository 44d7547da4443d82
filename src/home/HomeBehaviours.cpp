/*
 * Makes the home page's behaviours known to the registry, running the shell's own registration
 * first.
 */
#include "home/HomeBehaviours.h"

#include "home/UI_LoopIcon.h"
#include "home/UI_MainPanel.h"
#include "shell/ShellBehaviours.h"

namespace mirel {

void RegisterHomeBehaviours() {
  RegisterShellBehaviours();
  BehaviourRegistry::Register<UI_MainPanel>();
  BehaviourRegistry::Register<UI_LoopIcon>();
}

}  // namespace mirel
