/*
 * Registers the search behaviours together with the shell, control and focus sets, so a caller
 * needs just this one call for all of them.
 */
#include "search/SearchBehaviours.h"

#include "search/FilterChipFocus.h"
#include "search/UI_SelectPanel.h"
#include "controls/ControlBehaviours.h"
#include "focus/FocusBehaviours.h"
#include "shell/ShellBehaviours.h"

namespace mirel {

void RegisterSearchBehaviours() {
  RegisterShellBehaviours();
  RegisterControlBehaviours();
  RegisterFocusBehaviours();
  BehaviourRegistry::Register<UI_SelectPanel>();
  BehaviourRegistry::Register<FilterChipFocus>();
  BehaviourRegistry::Register<Mirel_FilterToggle>();
}

}  // namespace mirel
