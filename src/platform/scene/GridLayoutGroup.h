#pragma once
// Children in cells of one size, filled row by row (or column by column) from a start corner.

#include "platform/scene/LayoutGroup.h"

namespace mirel {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
  MIREL_BEHAVIOUR(GridLayoutGroup)
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  LayoutSizes ComputeSizes(int axis, TextMeasurer* measurer) const override;
  void ArrangeAxis(int axis, TextMeasurer* measurer) const override;

  static void DeclareFields(Fields<GridLayoutGroup> f);
};

}  // namespace mirel
