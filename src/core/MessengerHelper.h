#pragma once
// The keeper of the event bus: it lives for the whole run, and when it is deactivated (the
// application shuts down) it removes every listener of the bus, so no listener outlives its page.

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class EventBus;

class MessengerHelper : public Behaviour {
  MIREL_BEHAVIOUR(MessengerHelper)
 public:
  void OnDisable() override;

  // Empties the bus (what OnDisable does with the scene's bus).
  static void ClearBus(EventBus& bus);
};

}  // namespace mirel
