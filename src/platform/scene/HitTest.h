#pragma once
// UI hit test: every raycast-target graphic (Image or Text with raycastTarget, enabled, on an
// active node) whose transformed quad contains a display point, front-most first (the reverse of
// draw order: later siblings and children draw over earlier ones).
//
// Skipped: inactive subtrees, subtrees of an opacity group with blocksRaycasts false, everything
// under a rect mask when the point lies outside the mask, nodes marked for destruction.

#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Scene.h"

namespace mirel {

class Graphic;

struct Hit {
  Node* node = nullptr;
  Graphic* graphic = nullptr;
};

std::vector<Hit> Raycast(Scene& scene, CanvasId canvas, Vec2 displayPoint);
// The same over any subtree (its tree root is taken as the canvas origin).
std::vector<Hit> Raycast(Node& root, Vec2 displayPoint);
// True when `point` (display pixels) lies inside the node's transformed rect.
bool ContainsPoint(const Node& node, Vec2 point);

}  // namespace mirel
