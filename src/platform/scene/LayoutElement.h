#pragma once
// Overrides the layout sizes of its node (values below 0 leave the computed size), or takes the
// node out of its parent's layout group (`ignoreLayout`).

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class LayoutElement : public Behaviour {
  MIREL_BEHAVIOUR(LayoutElement)
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

  uint32_t Kinds() const override { return kKindLayoutElement; }
  static void DeclareFields(Fields<LayoutElement> f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
  }
};

}  // namespace mirel
