#pragma once
// Base of the drawn components (Image, Text): a colour and whether the hit test sees it.

#include "platform/math/Vector.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  // Seen by the hit test (Raycast) while enabled and active.
  bool raycastTarget = true;

  uint32_t Kinds() const override { return kKindGraphic; }
  static void DeclareFields(Fields<Graphic> f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }
};

}  // namespace mirel
