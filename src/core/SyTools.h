#pragma once
// The glasses' USB start-up: makes the glasses vendor's object with the current activity and asks
// it to find the glasses on USB and to listen for them. Failures are logged and ignored.
// TavinTools is the component that runs it when it starts.

#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class SyTools {
 public:
  static void StartGlasses();
};

class TavinTools final : public Behaviour {
  MIREL_BEHAVIOUR(TavinTools)
 public:
  void Start() override { SyTools::StartGlasses(); }
};

}  // namespace mirel
