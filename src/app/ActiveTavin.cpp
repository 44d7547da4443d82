/*
 * Tries once to switch the display on, then goes on to the main stage whatever came of it: a
 * refusal or a missing activity is only logged.
 */
#include "app/ActiveTavin.h"

#include "platform/engine/Services.h"
#include "platform/host/HostActivity.h"
#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"
#include "platform/time/TimerService.h"

namespace mirel {

void ActiveTavin::Start() {
  if (HostActivity* activity = HostRuntime::CurrentActivity()) {
    HostCallResult on = activity->activeGlass();
    if (on) {
      Log::Info("boot: glasses display on");
    } else {
      Log::Error("boot: the glasses display could not be switched on: {}", on.message);
    }
  } else {
    Log::Error("boot: no host activity to switch the glasses display on");
  }
  auto load = [this] {
    Log::Info("boot: loading the main stage");
    // An unset loadMainStage is skipped, since calling an empty std::function throws
    // std::bad_function_call.
    if (loadMainStage) loadMainStage();
  };
  if (TimerService* timers = Services().timers) {
    timers->After(Owner(), delay, load);
  } else {
    load();  // a scene without an engine has no time to wait in
  }
}

}  // namespace mirel
