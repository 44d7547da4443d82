#pragma once
// The fixed-timing lyric display: visible line slots (UI_SingTex) over a list of lines whose wipe
// lengths and pauses come from the scene. IE_doGeci runs the lines on their own timing: the
// first screen, 18.18 s of waiting, then each line in turn with its wipe and its pause. No part
// of the portal starts it; the lyric wheel (GeciRotate) is what the karaoke player uses.

#include <string>
#include <vector>

#include "ktv/UI_SingTex.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/time/TimerService.h"

namespace mirel {

class GeciCtrl : public Behaviour {
  MIREL_BEHAVIOUR(GeciCtrl)

 public:
  std::vector<Ref<UI_SingTex>> M_Tex;  // the visible line slots
  std::vector<std::string> list_Geci;  // the lines
  std::vector<float> jiange;           // the wipe length of each line
  std::vector<float> jiange1;          // the pause after each line
  NodeRef geci;                        // shown while the display is
  int m_Index = 0;

  static constexpr float kFirstWait = 18.18f;

  static void DeclareFields(Fields<GeciCtrl> f) {
    f.Field("M_Tex", &GeciCtrl::M_Tex)
        .Field("list_Geci", &GeciCtrl::list_Geci)
        .Field("jiange", &GeciCtrl::jiange)
        .Field("jiange1", &GeciCtrl::jiange1)
        .Field("geci", &GeciCtrl::geci);
  }

  // Slot k shows line index + k (with its wipe length), or nothing past the end.
  void SetGeci(int index);
  // Starts the fixed timing from the first line; stopped when the display is hidden.
  void IE_doGeci();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void RunLine(int line);
  float At(const std::vector<float>& list, int i) const;
  TimerHandle step_;
};

}  // namespace mirel
