/*
 * Lays children out in cells of one size and reports how much room such a grid needs. ComputeSizes
 * turns the constraint and the child count into columns and rows, while ArrangeAxis derives its
 * own counts from the node's actual size and writes each child's rect through SetChildAlongAxis.
 * Both handle one axis per call, 0 for x and 1 for y, and keep nothing between calls. A Flexible
 * grid reads the node's current width to find its height, so the width must be settled before axis
 * 1 is computed.
 */
#include "platform/scene/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"

namespace mirel {

void GridLayoutGroup::DeclareFields(Fields<GridLayoutGroup> f) {
  LayoutGroup::DeclareFields(f);
  f.Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Enum("startCorner", &GridLayoutGroup::startCorner,
            {{"UpperLeft", GridCorner::UpperLeft}, {"UpperRight", GridCorner::UpperRight},
             {"LowerLeft", GridCorner::LowerLeft}, {"LowerRight", GridCorner::LowerRight}})
      .Enum("startAxis", &GridLayoutGroup::startAxis,
            {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}})
      .Enum("constraint", &GridLayoutGroup::constraint,
            {{"Flexible", GridConstraint::Flexible}, {"FixedColumnCount", GridConstraint::FixedColumnCount},
             {"FixedRowCount", GridConstraint::FixedRowCount}})
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {
// Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

LayoutSizes GridLayoutGroup::ComputeSizes(int axis, TextMeasurer*) const {
  int n = static_cast<int>(LayoutChildren().size());
  // A constraintCount of zero or less counts as 1, which keeps the divisors below positive.
  int count = std::max(1, constraintCount);
  LayoutSizes s;
  if (axis == 0) {
    int minColumns = 0, prefColumns = 0;
    if (constraint == GridConstraint::FixedColumnCount) {
      minColumns = prefColumns = count;
    } else if (constraint == GridConstraint::FixedRowCount) {
      minColumns = prefColumns = CeilDiv(n, count);
    } else {
      // A flexible grid can shrink to a single column but prefers a roughly square shape: 10
      // children give ceil(3.16) = 4 columns.
      minColumns = 1;
      prefColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    // Every column brings one spacing, and the last one is taken off again: 3 columns of 100 with
    // spacing 10 need 110 * 3 - 10 = 320, plus padding.
    s.min = padding.Horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x;
    s.preferred = padding.Horizontal() + (cellSize.x + spacing.x) * prefColumns - spacing.x;
  } else {
    int rows = 0;
    if (constraint == GridConstraint::FixedColumnCount) {
      rows = CeilDiv(n, count);
    } else if (constraint == GridConstraint::FixedRowCount) {
      rows = count;
    } else {
      // One spacing is added to the width because the last column has no gap after it: 320 wide
      // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 stops rounding
      // error from dropping a column that fits exactly.
      float width = GetNode().Size().x;
      int columns = std::max(1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                                             (cellSize.x + spacing.x))));
      rows = CeilDiv(n, columns);
    }
    s.min = s.preferred = padding.Vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
  }
  // Without children the trailing spacing can push the result below zero, so it is floored here.
  s.min = std::max(s.min, 0.0f);
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

void GridLayoutGroup::ArrangeAxis(int axis, TextMeasurer*) const {
  auto children = LayoutChildren();
  int n = static_cast<int>(children.size());
  // The clamps below use n as upper bound and 1 as lower bound, which is only valid with at least
  // one child.
  if (n == 0) return;
  Vec2 size = GetNode().Size();
  int count = std::max(1, constraintCount);
  int cellsX = 1, cellsY = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    cellsX = count;
    if (n > cellsX) cellsY = CeilDiv(n, cellsX);
  } else if (constraint == GridConstraint::FixedRowCount) {
    cellsY = count;
    if (n > cellsY) cellsX = CeilDiv(n, cellsY);
  } else {
    // Cells without positive extent would make the fit division meaningless, so all children are
    // allowed on this axis.
    cellsX = cellSize.x + spacing.x <= 0
                 ? n
                 : std::max(1, static_cast<int>(std::floor((size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                                           (cellSize.x + spacing.x))));
    cellsY = cellSize.y + spacing.y <= 0
                 ? n
                 : std::max(1, static_cast<int>(std::floor((size.y - padding.Vertical() + spacing.y + 0.001f) /
                                                           (cellSize.y + spacing.y))));
  }
  int cornerX = (startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight) ? 1 : 0;
  int cornerY = (startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight) ? 1 : 0;
  // perMain is how many cells are filled before wrapping. actualX and actualY count the cells in
  // use rather than those that would fit, so alignment works on the occupied block: 5 children
  // with room for 3 by 4 cells, filled row by row, occupy 3 by 2.
  int perMain = 0, actualX = 0, actualY = 0;
  if (startAxis == GridAxis::Horizontal) {
    perMain = cellsX;
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, CeilDiv(n, perMain));
  } else {
    perMain = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, CeilDiv(n, perMain));
  }
  Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
  // The alignment fraction decides how much of the free space goes before the block: 80 free at a
  // fraction of 0.5 shifts it by 40. A block larger than the node gives a negative share and
  // spills over the start edge.
  float start = axis == 0
                    ? padding.left + (size.x - (required.x + padding.Horizontal())) * AnchorFractionX(childAlignment)
                    : padding.top + (size.y - (required.y + padding.Vertical())) * AnchorFractionFromTop(childAlignment);
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == GridAxis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors within the occupied block, so with 3 columns in use the first child of a row moves
    // from column 0 to column 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    if (axis == 0)
      SetChildAlongAxis(*children[i], 0, start + (cellSize.x + spacing.x) * px, cellSize.x);
    else
      SetChildAlongAxis(*children[i], 1, start + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

}  // namespace mirel
