#pragma once
// The starting look of a play / pause and anchor / unanchor button pair: each time it is shown,
// play and unanchor hide and pause and anchor show.

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class UI_VideoCtrlButtons : public Behaviour {
  MIREL_BEHAVIOUR(UI_VideoCtrlButtons)
 public:
  NodeRef playBtn;
  NodeRef pauseBtn;
  NodeRef anchorBtn;
  NodeRef unAnchorBtn;

  static void DeclareFields(Fields<UI_VideoCtrlButtons> f) {
    f.Field("playBtn", &UI_VideoCtrlButtons::playBtn)
        .Field("pauseBtn", &UI_VideoCtrlButtons::pauseBtn)
        .Field("anchorBtn", &UI_VideoCtrlButtons::anchorBtn)
        .Field("unAnchorBtn", &UI_VideoCtrlButtons::unAnchorBtn);
  }

  void OnEnable() override {
    auto set = [](const NodeRef& n, bool on) {
      if (Node* node = n.Get()) node->SetActive(on);
    };
    set(playBtn, false);
    set(unAnchorBtn, false);
    set(pauseBtn, true);
    set(anchorBtn, true);
  }
};

}  // namespace mirel
