#pragma once
// Clips the node's children to its rect (drawing and hit testing).

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class RectMask : public Behaviour {
  MIREL_BEHAVIOUR(RectMask)
 public:
  uint32_t Kinds() const override { return kKindRectMask; }
};

}  // namespace mirel
