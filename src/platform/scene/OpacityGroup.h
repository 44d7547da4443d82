#pragma once
// Multiplies the opacity of its subtree by `alpha`; can make the subtree invisible to the hit
// test (`blocksRaycasts` false) and mark it not interactable.

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class OpacityGroup : public Behaviour {
  MIREL_BEHAVIOUR(OpacityGroup)
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;

  uint32_t Kinds() const override { return kKindOpacityGroup; }
  static void DeclareFields(Fields<OpacityGroup> f) {
    f.Field("alpha", &OpacityGroup::alpha)
        .Field("blocksRaycasts", &OpacityGroup::blocksRaycasts)
        .Field("interactable", &OpacityGroup::interactable);
  }
};

// Product of the alphas of enabled opacity groups on the node and its ancestors.
float EffectiveAlpha(const Node& node);
// False when an enabled opacity group on the node or an ancestor is not interactable.
bool IsInteractable(const Node& node);

}  // namespace mirel
