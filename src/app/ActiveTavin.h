#pragma once
// The boot stage's one piece of logic: when the stage starts it asks the host activity to switch
// the glasses display on, and `delay` seconds later (1 s) it loads the main stage.

#include <functional>

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class ActiveTavin : public Behaviour {
  MIREL_BEHAVIOUR(ActiveTavin)
 public:
  float delay = 1.0f;
  // Loads the main stage (the app's wiring); called once.
  std::function<void()> loadMainStage;

  static void DeclareFields(Fields<ActiveTavin> f) { f.Field("delay", &ActiveTavin::delay); }

  void Start() override;
};

}  // namespace mirel
