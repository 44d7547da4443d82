#pragma once
// The loading spinner: turns its icon in the display plane at `speed` degrees per second.

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class LoadingPanel : public Behaviour {
  MIREL_BEHAVIOUR(LoadingPanel)
 public:
  float speed = 150.0f;  // degrees per second
  NodeRef icon;          // the node that turns; the behaviour's own node when unset

  void Update(float dt) override;

  static void DeclareFields(Fields<LoadingPanel> f) {
    f.Field("speed", &LoadingPanel::speed).Field("icon", &LoadingPanel::icon);
  }
};

}  // namespace mirel
