/*
 * Registers the behaviour classes a search layout can name: the shell, control, focus and widget
 * sets through their own functions, then the two pages, the chip focus and the filter toggle.
 */
#include "search/SearchBehaviours.h"

#include "search/FilterChipFocus.h"
#include "search/UI_SearchPanel.h"
#include "search/UI_SelectPanel.h"
#include "widgets/WidgetBehaviours.h"
#include "controls/ControlBehaviours.h"
#include "focus/FocusBehaviours.h"
#include "shell/ShellBehaviours.h"

namespace mirel {

void RegisterSearchBehaviours() {
  RegisterShellBehaviours();
  RegisterControlBehaviours();
  RegisterFocusBehaviours();
  RegisterWidgetBehaviours();
  BehaviourRegistry::Register<UI_SelectPanel>();
  BehaviourRegistry::Register<UI_SearchPanel>();
  BehaviourRegistry::Register<FilterChipFocus>();
  BehaviourRegistry::Register<Mirel_FilterToggle>();
}

}  // namespace mirel
