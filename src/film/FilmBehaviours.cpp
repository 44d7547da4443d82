/*
 * Registers the classes of the film list, hot, free and topic pages, together with the shell,
 * home, control and focus sets that go with them.
 */
#include "film/FilmBehaviours.h"

#include "controls/ControlBehaviours.h"
#include "film/AssetListFocus.h"
#include "film/UI_AssetLine.h"
#include "film/UI_AssetListPanel.h"
#include "film/UI_FreePanel.h"
#include "film/UI_HotMoviePanel.h"
#include "film/UI_ItemTypeBtn.h"
#include "film/UI_SpecialAreaLine.h"
#include "film/UI_SpecialContentPanel.h"
#include "film/UI_SpecialPanel.h"
#include "focus/FocusBehaviours.h"
#include "home/HomeBehaviours.h"
#include "platform/scene/BehaviourRegistry.h"
#include "shell/ShellBehaviours.h"

namespace mirel {

// The detail page's classes are not among these; RegisterFilmDetailBehaviours adds them. Both
// functions call the shell, control and focus registration, so those run twice in a program that
// calls both.
void RegisterFilmBehaviours() {
  RegisterShellBehaviours();
  RegisterHomeBehaviours();  // the banner (UI_LoopIcon)
  BehaviourRegistry::Register<UI_ItemTypeBtn>();
  BehaviourRegistry::Register<UI_AssetLine>();
  BehaviourRegistry::Register<AssetListFocus>();
  BehaviourRegistry::Register<UI_AssetListPanel>();
  RegisterControlBehaviours();
  RegisterFocusBehaviours();
  BehaviourRegistry::Register<UI_HotMoviePanel>();
  BehaviourRegistry::Register<UI_FreePanel>();
  BehaviourRegistry::Register<UI_SpecialPanel>();
  BehaviourRegistry::Register<UI_SpecialAreaLine>();
  BehaviourRegistry::Register<UI_SpecialContentPanel>();
}

}  // namespace mirel
