#include "film/FilmBehaviours.h"

#include "controls/ControlBehaviours.h"
#include "film/UI_FreePanel.h"
#include "film/UI_HotMoviePanel.h"
#include "focus/FocusBehaviours.h"
#include "platform/scene/BehaviourRegistry.h"
#include "shell/ShellBehaviours.h"

namespace mirel {

void RegisterFilmBehaviours() {
  RegisterShellBehaviours();
  RegisterControlBehaviours();
  RegisterFocusBehaviours();
  BehaviourRegistry::Register<UI_HotMoviePanel>();
  BehaviourRegistry::Register<UI_FreePanel>();
}

}  // namespace mirel
