#pragma once
// A vertical carousel of small video players inside `rootRect`: a vertical flick of more than
// 100 phone pixels (the raycaster's OnTouchDeltaEvent, sent instead of a click while IsMinVideo
// is set) stops the current player and moves to the next (up) or previous one, wrapping at both
// ends; the carousel slides to it (anchored y = index x 960 over 0.5 s) and starts it when it
// arrives. Each entry of M_Players is a node with a UI_VideoCtrlPanel.

#include <vector>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/tween/Tween.h"
#include "playback/UI_VideoCtrlPanel.h"

namespace mirel {


class UI_MinVideoPanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_MinVideoPanel)
 public:
  static constexpr float kFlickDistance = 100;
  static constexpr float kStep = 960;
  static constexpr float kSlideSeconds = 0.5f;

  std::vector<Ref<UI_VideoCtrlPanel>> M_Players;
  NodeRef rootRect;
  int currentIndex = 0;

  static void DeclareFields(Fields<UI_MinVideoPanel> f) {
    f.Field("M_Players", &UI_MinVideoPanel::M_Players).Field("rootRect", &UI_MinVideoPanel::rootRect);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnTouchDelta(float delta);
  void Play();

 private:
  Tween slide_;
};

}  // namespace mirel
