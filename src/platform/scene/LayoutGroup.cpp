/*
 * Holds what the layout groups share: choosing the children that take part, writing a child's rect
 * and finding the size a node asks for. NodeLayoutSizes asks a node's group through ComputeSizes,
 * and a group may call NodeLayoutSizes for its children, so a request can descend through nested
 * groups.
 */
#include "platform/scene/LayoutGroup.h"

#include <algorithm>

#include "platform/scene/LayoutElement.h"
#include "platform/scene/Node.h"
#include "platform/scene/TextMeasurer.h"

namespace mirel {

void LayoutGroup::DeclareFields(Fields<LayoutGroup> f) {
  f.Field("padding", &LayoutGroup::padding)
      .Enum("childAlignment", &LayoutGroup::childAlignment,
            {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
             {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
             {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
             {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
             {"LowerRight", TextAnchor::LowerRight}});
}

// Keeps sibling order. Children left out are not moved or resized by the group.
std::vector<Node*> LayoutGroup::LayoutChildren() const {
  std::vector<Node*> out;
  const Node& node = GetNode();
  for (int i = 0; i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    if (!child->ActiveSelf()) continue;
    if (child->ComponentKinds() & kKindLayoutElement) {
      auto* e = child->GetComponent<LayoutElement>();
      if (e && e->Enabled() && e->ignoreLayout) continue;
    }
    out.push_back(child);
  }
  return out;
}

// Here pos runs from the parent's left or top edge to the child's near edge. As y points up, pos
// 10 and size 50 with a centred pivot give x = 35 but y = -35.
void SetChildAlongAxis(Node& child, int axis, float pos, float size) {
  // Both anchors sit on one corner, so sizeDelta is the child's full size rather than a difference
  // from the parent's.
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  if (axis == 0) {
    if (size < 0) size = child.sizeDelta.x;
    child.sizeDelta.x = size;
    child.anchoredPosition.x = pos + size * child.pivot.x;
  } else {
    if (size < 0) size = child.sizeDelta.y;
    child.sizeDelta.y = size;
    child.anchoredPosition.y = -pos - size * (1 - child.pivot.y);
  }
}

// Sources in order: the first enabled group, otherwise the text, then the layout element's
// overrides on top.
LayoutSizes NodeLayoutSizes(const Node& node, int axis, TextMeasurer* measurer) {
  LayoutSizes s;
  uint32_t kinds = node.ComponentKinds();
  bool fromGroup = false;
  if (kinds & kKindLayoutGroup) {
    for (auto* g : node.GetComponents<LayoutGroup>())
      if (g->Enabled() && !g->DestroyMarked()) {
        s = g->ComputeSizes(axis, measurer);
        fromGroup = true;
        break;
      }
  }
  if (!fromGroup && (kinds & kKindText)) {
    auto* t = node.GetComponent<Text>();
    if (t && t->Enabled()) {
      float wrap = 0;
      // Only a wrapped text's height depends on the width, so that width must already be set;
      // other requests pass 0.
      if (axis == 1 && t->horizontalOverflow == HorizontalWrap::Wrap) wrap = node.Size().x;
      Vec2 p = t->PreferredSize(measurer, wrap);
      s.preferred = axis == 0 ? p.x : p.y;
    }
  }
  if (kinds & kKindLayoutElement) {
    auto* e = node.GetComponent<LayoutElement>();
    if (e && e->Enabled()) {
      float mn = axis == 0 ? e->minWidth : e->minHeight;
      float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
      float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
      // Zero is a real override; only negative values keep what was computed.
      if (mn >= 0) s.min = mn;
      if (pr >= 0) s.preferred = pr;
      if (fl >= 0) s.flexible = fl;
    }
  }
  // A min of 80 over a preferred 50 raises preferred to 80, as groups interpolate from min up to
  // preferred.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

}  // namespace mirel
