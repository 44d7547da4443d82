#pragma once
// The loading spinner, the one of every page (see UI_BasePanel's waiting and failing): whenever
// it becomes visible its rotation is reset and it turns `speed` degrees a second in the display
// plane (-360: a full turn a second, clockwise), linearly and endlessly, each turn continuing
// from where the last ended; hidden, it stops. The angle stays within one turn in the direction
// it turns, so it never grows.
//
// The core's name for it, LoadingPanel, is the same class; a layout names it UI_LoadPanel and
// may give another pace ({"type": "UI_LoadPanel", "speed": 150}).

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class UI_LoadPanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_LoadPanel)
 public:
  static constexpr float kDegreesPerSecond = -360.0f;

  NodeRef icon;                    // the node that turns; the own node when unset
  float speed = kDegreesPerSecond;  // degrees a second about the axis pointing away from the viewer

  static void DeclareFields(Fields<UI_LoadPanel> f) {
    f.Field("icon", &UI_LoadPanel::icon).Field("speed", &UI_LoadPanel::speed);
  }

  void OnEnable() override;
  void Update(float dt) override;

 private:
  Node* Target() const;
};

using LoadingPanel = UI_LoadPanel;

}  // namespace mirel
