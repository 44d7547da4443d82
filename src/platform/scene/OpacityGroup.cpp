/*
 * Walks from a node up to its tree root and combines the enabled opacity groups met on the way,
 * using the kind bits to skip nodes without one.
 */
#include "platform/scene/OpacityGroup.h"

#include "platform/scene/Node.h"

namespace mirel {

float EffectiveAlpha(const Node& node) {
  float alpha = 1;
  for (const Node* n = &node; n; n = n->Parent()) {
    if (!(n->ComponentKinds() & kKindOpacityGroup)) continue;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (auto* g : n->GetComponents<OpacityGroup>())
      if (g->Enabled()) alpha *= g->alpha;
  }
  return alpha;
}

bool IsInteractable(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent()) {
    if (!(n->ComponentKinds() & kKindOpacityGroup)) continue;
    for (auto* g : n->GetComponents<OpacityGroup>())
      if (g->Enabled() && !g->interactable) return false;
  }
  return true;
}

}  // namespace mirel
