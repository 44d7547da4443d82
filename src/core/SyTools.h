#pragma once
// The glasses' USB start-up: makes the glasses vendor's object with the current activity and asks
// it to find the glasses on USB and to listen for them. Failures are logged and ignored.
// TavinTools is the component that runs it when it starts.

#include "platform/scene/Behaviour.h"

namespace mirel {

class SyTools {
 public:
  static void StartGlasses();
};

class TavinTools final : public Behaviour {
 public:
  std::string_view ClassName() const override { return "TavinTools"; }
  void Start() override { SyTools::StartGlasses(); }
};

}  // namespace mirel
