#pragma once
// Layout groups arrange the active children of their node (those without an ignoring
// LayoutElement) inside its rect minus the padding. They run in Scene::Layout, horizontally
// first, then vertically. Children placed by a group get their anchors set to the top-left
// corner of the parent; positions are measured from the top-left, as on a page.

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"

namespace mirel {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
  bool operator==(const Padding&) const = default;
};

namespace field_detail {
// Padding in layouts: [left, right, top, bottom].
template <>
struct Traits<Padding> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string Set(Padding& out, const FieldValue& v) {
    auto* list = std::get_if<FieldValueList>(&v.value);
    if (!list || list->size() != 4) return "expected [left, right, top, bottom]";
    float n[4];
    for (int i = 0; i < 4; ++i) {
      auto* d = std::get_if<double>(&(*list)[i].value);
      if (!d) return "expected [left, right, top, bottom]";
      n[i] = static_cast<float>(*d);
    }
    out = {n[0], n[1], n[2], n[3]};
    return {};
  }
  static void Remap(Padding&, const RefRemap&) {}
};
}  // namespace field_detail

// Min / preferred / flexible sizes of a node along one axis.
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup : public Behaviour {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  uint32_t Kinds() const override { return kKindLayoutGroup; }

  // Sizes the group asks for along `axis` (0 = x, 1 = y), from the children's sizes.
  virtual LayoutSizes ComputeSizes(int axis, TextMeasurer* measurer) const = 0;
  // Places the children along `axis` inside the node's current rect.
  virtual void ArrangeAxis(int axis, TextMeasurer* measurer) const = 0;

  // The children a group arranges, in sibling order.
  std::vector<Node*> LayoutChildren() const;

  static void DeclareFields(Fields<LayoutGroup> f);
};

// Places `child` along `axis` at `pos` from the parent's top-left (x right, y down) with `size`
// (size < 0 keeps the current size), the way layout groups do.
void SetChildAlongAxis(Node& child, int axis, float pos, float size);
// Layout sizes of any node along `axis`: LayoutElement overrides, else its layout group, else
// its text's preferred size, else zero.
LayoutSizes NodeLayoutSizes(const Node& node, int axis, TextMeasurer* measurer);

}  // namespace mirel
