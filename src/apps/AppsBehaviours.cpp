/*
 * Registers the app page's behaviour class after those of the shell, controls, focus and film, so
 * one call prepares what its layouts name.
 */
#include "apps/AppsBehaviours.h"

#include "apps/UI_AppContentPanel.h"
#include "film/FilmBehaviours.h"
#include "focus/FocusBehaviours.h"
#include "controls/ControlBehaviours.h"
#include "shell/ShellBehaviours.h"

namespace mirel {

void RegisterAppsBehaviours() {
  RegisterShellBehaviours();
  RegisterControlBehaviours();
  RegisterFocusBehaviours();
  RegisterFilmBehaviours();  // the star dialog
  BehaviourRegistry::Register<UI_AppContentPanel>();
}

}  // namespace mirel
