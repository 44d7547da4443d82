#include "core/MessengerHelper.h"

#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"

namespace mirel {

void MessengerHelper::ClearBus(EventBus& bus) {
  bus.ClearAll();
  Log::Debug("MessengerHelper: every event bus listener removed");
}

void MessengerHelper::OnDisable() {
  if (!HasScene() || !Services().bus) {
    Log::Error("MessengerHelper: no event bus to clear");
    return;
  }
  ClearBus(*Services().bus);
}

}  // namespace mirel
