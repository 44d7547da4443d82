#pragma once
// The edge mover: an area taller than the display that moves up and down by how far the glasses
// cursor is pushed past the top or bottom edge (the raycaster's OffsetY), from 0 (its top shows)
// to its height less the display's height. It starts at (0, 0) each time it is shown.

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class UI_VerMovePanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_VerMovePanel)
 public:
  NodeRef m_rect;    // its own rectangle (this node when not set)
  float maxY = -1;   // highest position; -1: not yet computed

  static void DeclareFields(Fields<UI_VerMovePanel> f);

  // The highest position, computed once: own height - display height when positive, else 0.
  float MaxY();

  void Awake() override;
  void OnEnable() override;
  void Update(float dt) override;
};

}  // namespace mirel
