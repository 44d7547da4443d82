#include "film/FilmBehaviours.h"

#include "film/UI_AssetLine.h"
#include "film/UI_AssetListPanel.h"
#include "film/UI_ItemTypeBtn.h"
#include "home/HomeBehaviours.h"
#include "shell/ShellBehaviours.h"

namespace mirel {

void RegisterFilmBehaviours() {
  RegisterShellBehaviours();
  RegisterHomeBehaviours();  // the banner (UI_LoopIcon)
  BehaviourRegistry::Register<UI_ItemTypeBtn>();
  BehaviourRegistry::Register<UI_AssetLine>();
  BehaviourRegistry::Register<UI_AssetListPanel>();
}

}  // namespace mirel
