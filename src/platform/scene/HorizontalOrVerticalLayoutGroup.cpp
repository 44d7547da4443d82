/*
 * Lines children up in a row or column, with MainAxis telling which axis is stacked. ComputeSizes
 * adds the children up along that axis and takes the largest on the other. ArrangeAxis uses those
 * totals on the main axis to choose between shrinking children, sharing out surplus space and
 * shifting the whole line. Both take child sizes from GetChildSizes with the same arguments, so
 * the totals match what is placed. Width should be arranged before height, because the height of
 * wrapped text depends on its node's width.
 */
#include "platform/scene/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace mirel {

namespace {

struct ChildSizes {
  float min = 0, preferred = 0, flexible = 0;
};

float AxisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// A child whose size the group does not control counts with its current size as both min and
// preferred, so it is never squeezed. Force expand lifts the flexible weight to at least 1 but
// keeps a larger one, such as 2.
ChildSizes GetChildSizes(const Node& child, const Rect& parentRect, int axis, bool controlSize, bool forceExpand,
                         TextMeasurer* measurer) {
  ChildSizes s;
  if (!controlSize) {
    Rect r = child.LocalRect(parentRect);
    s.min = axis == 0 ? r.width : r.height;
    s.preferred = s.min;
  } else {
    LayoutSizes l = NodeLayoutSizes(child, axis, measurer);
    s = {l.min, l.preferred, l.flexible};
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::DeclareFields(Fields<HorizontalOrVerticalLayoutGroup> f) {
  LayoutGroup::DeclareFields(f);
  f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
      .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ComputeSizes(int axis, TextMeasurer* measurer) const {
  const Node& node = GetNode();
  Rect rect = node.LocalRect();
  float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  bool alongOther = MainAxis() != axis;
  // Starting from the padding means a group without children still reports its padding as its
  // size.
  LayoutSizes total{combinedPadding, combinedPadding, 0};
  auto children = LayoutChildren();
  for (Node* child : children) {
    ChildSizes s = GetChildSizes(*child, rect, axis, control, expand, measurer);
    if (alongOther) {
      total.min = std::max(s.min + combinedPadding, total.min);
      total.preferred = std::max(s.preferred + combinedPadding, total.preferred);
      total.flexible = std::max(s.flexible, total.flexible);
    } else {
      total.min += s.min + spacing;
      total.preferred += s.preferred + spacing;
      total.flexible += s.flexible;
    }
  }
  // The loop added a spacing per child, one more than there are gaps: three children of 50 with
  // spacing 10 come to 180, less 10 is 170. With no children there is nothing to take back.
  if (!alongOther && !children.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.min, total.preferred);
  return total;
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(int axis, TextMeasurer* measurer) const {
  const Node& node = GetNode();
  Rect rect = node.LocalRect();
  float size = axis == 0 ? rect.width : rect.height;
  float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
  float startPadding = axis == 0 ? padding.left : padding.top;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  bool alongOther = MainAxis() != axis;
  float alignment = axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);
  auto startOffset = [&](float requiredWithoutPadding) {
    return startPadding + (size - (requiredWithoutPadding + combinedPadding)) * alignment;
  };
  auto children = LayoutChildren();
  // Only this local list is turned round; the sibling order in the tree, and with it the draw
  // order, stays as it is.
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  if (alongOther) {
    float inner = size - combinedPadding;
    for (Node* child : children) {
      ChildSizes s = GetChildSizes(*child, rect, axis, control, expand, measurer);
      // Across the line a flexible child may fill the inner space, while others stop at their
      // preferred size: with 200 inside, a preferred 120 stays 120 unless the child is flexible.
      // The inner max keeps the clamp bounds in order when min exceeds the limit.
      float maxSize = s.flexible > 0 ? size : s.preferred;
      float required = std::clamp(inner, s.min, std::max(s.min, maxSize));
      float start = startOffset(required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its own size and is aligned inside the slot computed for it.
        float actual = AxisOf({child->LocalRect(rect).width, child->LocalRect(rect).height}, axis);
        SetChildAlongAxis(*child, axis, start + (required - actual) * alignment, actual);
      }
    }
    return;
  }

  LayoutSizes total = ComputeSizes(axis, measurer);
  float pos = startPadding;
  float flexMultiplier = 0;
  // Space beyond the preferred total either moves the line by the alignment, when no child is
  // flexible, or is divided by weight: a surplus of 90 over weights 1 and 2 gives 30 and 60.
  float surplus = size - total.preferred;
  if (surplus > 0) {
    if (total.flexible == 0)
      pos = startOffset(total.preferred - combinedPadding);
    else
      flexMultiplier = surplus / total.flexible;
  }
  // When space is short, all children sit at the same fraction between min and preferred: totals
  // of 100 and 300 in a size of 200 give 0.5. Equal totals skip the division by zero, and either
  // end of the range then gives the same size.
  float minMaxLerp = 0;
  if (total.min != total.preferred) minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
  for (Node* child : children) {
    ChildSizes s = GetChildSizes(*child, rect, axis, control, expand, measurer);
    float childSize = Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      Rect cr = child->LocalRect(rect);
      float actual = axis == 0 ? cr.width : cr.height;
      SetChildAlongAxis(*child, axis, pos + (childSize - actual) * alignment, actual);
    }
    // Advances by the slot, not by the child's actual size, so uncontrolled children stay on the
    // same grid of slots.
    pos += childSize + spacing;
  }
}

}  // namespace mirel
