/*
 * Registers the widget classes by type with the behaviour registry, after the shell's own
 * registration. It must run before a layout that names one of them is loaded, and a new widget for
 * layouts needs its own Register line here.
 */
#include "widgets/WidgetBehaviours.h"

#include "platform/scene/BehaviourRegistry.h"
#include "shell/ShellBehaviours.h"
#include "widgets/GifCtrl.h"
#include "widgets/GifHelper.h"
#include "widgets/UI_CountDownImage.h"
#include "widgets/UI_ErrorPanel.h"
#include "shell/UI_LoadPanel.h"
#include "widgets/UI_Message.h"
#include "widgets/UI_VerMovePanel.h"
#include "widgets/UI_Verticalpanel.h"

namespace mirel {

void RegisterWidgetBehaviours() {
  RegisterShellBehaviours();
  BehaviourRegistry::Register<UI_ErrorPanel>();
  BehaviourRegistry::Register<UI_LoadPanel>();
  BehaviourRegistry::Register<UI_CountDownImage>();
  BehaviourRegistry::Register<GifHelper>();
  BehaviourRegistry::Register<GifCtrl>();
  BehaviourRegistry::Register<UI_Message>();
  BehaviourRegistry::Register<UI_Verticalpanel>();
  BehaviourRegistry::Register<UI_VerMovePanel>();
}

}  // namespace mirel
