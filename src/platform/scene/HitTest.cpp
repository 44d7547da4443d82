/*
 * Finds the graphics under a display point by walking the tree in draw order and then reversing
 * the hits, which puts the front-most first. Raycast seeds the walk with the parent's transform
 * and rect, and Walk combines these with each node's own while dropping branches that cannot be
 * hit. InsideQuad does the geometry by moving the point into the node's local space, and
 * ContainsPoint uses that test alone, without looking at flags or masks.
 */
#include "platform/scene/HitTest.h"

#include <algorithm>

#include "platform/scene/Graphic.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"

namespace mirel {

namespace {

bool InsideQuad(const Affine2& world, const Rect& rect, Vec2 point) {
  if (world.b == 0 && world.c == 0) {  // the common case, no turn: undo scale and offset per axis
    if (world.a == 0 || world.d == 0) return false;  // collapsed: nothing to hit
    // With scale 2 and offset 100, a point at x = 150 becomes local x = 25.
    return rect.Contains({(point.x - world.tx) / world.a, (point.y - world.ty) / world.d});
  }
  auto inv = world.Inverse();
  if (!inv) return false;  // collapsed to a line: nothing to hit
  return rect.Contains(inv->Apply(point));
}

void Walk(Node& node, const Affine2& parentWorld, const Rect& parentRect, Vec2 point, std::vector<Hit>& out) {
  if (!node.ActiveSelf() || node.DestroyMarked()) return;
  uint32_t kinds = node.ComponentKinds();
  // A leaf without anything to hit costs nothing: no graphic, or none that takes hits.
  if (node.ChildCount() == 0) {
    if (!(kinds & kKindGraphic)) return;
    bool target = false;
    for (int i = 0; i < node.ComponentCount() && !target; ++i) {
      Behaviour* b = node.Component(i);
      if (b->Kinds() & kKindGraphic) {
        auto* g = static_cast<Graphic*>(b);
        target = g->raycastTarget && g->Enabled() && !g->DestroyMarked();
      }
    }
    if (!target) return;
  }
  // This comes before the node's own graphics are tested, so a non-blocking group silences its own
  // node as well as its children.
  if (kinds & kKindOpacityGroup) {
    for (int i = 0; i < node.ComponentCount(); ++i) {
      Behaviour* b = node.Component(i);
      if (b->Kinds() & kKindOpacityGroup) {
        auto* g = static_cast<OpacityGroup*>(b);
        if (g->Enabled() && !g->blocksRaycasts) return;
      }
    }
  }
  Affine2 world = parentWorld * node.LocalMatrix(parentRect);
  Rect rect = node.LocalRect(parentRect);
  // -1 means not tested yet. A node with several graphics and a mask tests its quad once, and a
  // plain container never does.
  int inside = -1;  // computed on demand
  auto isInside = [&] {
    if (inside < 0) inside = InsideQuad(world, rect, point) ? 1 : 0;
    return inside == 1;
  };
  if (kinds & kKindGraphic) {
    for (int i = 0; i < node.ComponentCount(); ++i) {
      Behaviour* b = node.Component(i);
      // Only Graphic and its subclasses carry the graphic kind bit.
      auto* g = (b->Kinds() & kKindGraphic) ? static_cast<Graphic*>(b) : nullptr;
      if (g && g->raycastTarget && g->Enabled() && !g->DestroyMarked() && isInside()) out.push_back({&node, g});
    }
  }
  // A miss on the mask ends the walk here, before any child is visited.
  if (kinds & kKindRectMask) {
    auto* mask = node.GetComponent<RectMask>();
    if (mask && mask->Enabled() && !isInside()) return;
  }
  for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), world, rect, point, out);
}

}  // namespace

std::vector<Hit> Raycast(Node& root, Vec2 displayPoint) {
  std::vector<Hit> hits;
  Affine2 parentWorld;
  Rect parentRect;
  // For a subtree the ancestors contribute their transform only; their active flags, opacity
  // groups and masks are not consulted, since the walk starts at root.
  if (Node* parent = root.Parent()) {
    parentWorld = parent->WorldMatrix();
    parentRect = parent->LocalRect();
  }
  Walk(root, parentWorld, parentRect, displayPoint, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

std::vector<Hit> Raycast(Scene& scene, CanvasId canvas, Vec2 displayPoint) {
  return Raycast(scene.Root(canvas), displayPoint);
}

bool ContainsPoint(const Node& node, Vec2 point) { return InsideQuad(node.WorldMatrix(), node.LocalRect(), point); }

}  // namespace mirel
