/*
 * Holds the status bar's registration list: one Register call per behaviour class, so a new class
 * needs its header included and its own line here.
 */
#include "statusbar/StatusBarBehaviours.h"

#include "platform/scene/BehaviourRegistry.h"
#include "statusbar/GetWeather.h"
#include "statusbar/MessageToast.h"
#include "statusbar/NetWorkState.h"
#include "statusbar/UI_TopState.h"
#include "statusbar/UI_WeatherIcon.h"

namespace mirel {

void RegisterStatusBarBehaviours() {
  BehaviourRegistry::Register<UI_TopState>();
  BehaviourRegistry::Register<MessageToast>();
  BehaviourRegistry::Register<NetWorkState>();
  BehaviourRegistry::Register<GetWeather>();
  BehaviourRegistry::Register<UI_WeatherIcon>();
}

}  // namespace mirel
