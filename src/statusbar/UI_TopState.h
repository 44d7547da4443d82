#pragma once
// The status bar's clock: on every fixed step it writes the local time, "HH:mm", into tex_Time.
// The panel stack hides the whole bar (its TopUI node) while a full-screen page is on top.

#include <chrono>
#include <string>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"

namespace mirel {

class UI_TopState : public Behaviour {
  MIREL_BEHAVIOUR(UI_TopState)
 public:
  Ref<Text> tex_Time;

  static void DeclareFields(Fields<UI_TopState> f) { f.Field("tex_Time", &UI_TopState::tex_Time); }

  // The local time of `at` as "HH:mm" (the machine's time zone).
  static std::string ClockText(std::chrono::system_clock::time_point at);

  void OnEnable() override { Refresh(); }
  void Start() override { Refresh(); }
  void FixedUpdate(float dt) override;
  // Writes the time now (the engine's wall clock).
  void Refresh();
};

}  // namespace mirel
