/*
 * Registers the detail page's panels and episode button along with the shell, control and focus
 * sets, without relying on RegisterFilmBehaviours.
 */
#include "film/FilmDetailBehaviours.h"

#include "controls/ControlBehaviours.h"
#include "shell/UI_LoadPanel.h"
#include "film/UI_AssetScorePanel.h"
#include "film/UI_FilmContentPanel.h"
#include "film/UI_FilmItemBtn.h"
#include "film/UI_TVItemListPanel.h"
#include "focus/FocusBehaviours.h"
#include "shell/ShellBehaviours.h"

namespace mirel {

void RegisterFilmDetailBehaviours() {
  RegisterShellBehaviours();
  RegisterControlBehaviours();
  RegisterFocusBehaviours();
  // Registered singly here, as RegisterFilmBehaviours has no line of its own for it.
  BehaviourRegistry::Register<LoadingPanel>();
  BehaviourRegistry::Register<UI_FilmContentPanel>();
  BehaviourRegistry::Register<UI_TVItemListPanel>();
  BehaviourRegistry::Register<UI_FilmItemBtn>();
  BehaviourRegistry::Register<UI_AssetScorePanel>();
}

}  // namespace mirel
