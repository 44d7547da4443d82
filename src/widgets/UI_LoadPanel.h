#pragma once
// The loading spinner: whenever it becomes visible its rotation is reset and it turns by -360°
// a second in the display plane, linearly and endlessly, each turn continuing from where the
// last ended; hidden, it stops. A page shows it while its data is on the way (see
// docs/architecture.md, "Waiting and failing on a page").

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class UI_LoadPanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_LoadPanel)
 public:
  static constexpr float kDegreesPerSecond = -360.0f;

  NodeRef icon;  // the node that turns; the own node when unset

  static void DeclareFields(Fields<UI_LoadPanel> f) { f.Field("icon", &UI_LoadPanel::icon); }

  void OnEnable() override;
  void Update(float dt) override;

 private:
  Node* Target() const;
};

}  // namespace mirel
