#pragma once
// Rows and columns of children with spacing. With `childControlWidth`/`Height` the group sets
// the children's sizes from their layout sizes; `childForceExpand…` gives each child a share of
// the space left over.

#include "platform/scene/LayoutGroup.h"

namespace mirel {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  LayoutSizes ComputeSizes(int axis, TextMeasurer* measurer) const override;
  void ArrangeAxis(int axis, TextMeasurer* measurer) const override;

  static void DeclareFields(Fields<HorizontalOrVerticalLayoutGroup> f);

 protected:
  // 0 for a row (horizontal group), 1 for a column.
  virtual int MainAxis() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  MIREL_BEHAVIOUR(HorizontalLayoutGroup)
 protected:
  int MainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  MIREL_BEHAVIOUR(VerticalLayoutGroup)
 protected:
  int MainAxis() const override { return 1; }
};

}  // namespace mirel
