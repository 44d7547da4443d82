#pragma once
// What a page hands to its focus manager: the rows of its controls, its jump table and where the
// focus starts, all read from names in the page's own layout.
//
//   FocusLayout page = FocusLayoutFrom(focusRows, focusStart.Get(), "Movie");
//   touchMove->SetLayout(page);
//
// The layout names one node per row ("Content/Row1"); the row is that node's visible
// controls in tree order, and a node without one gives no row. The start is the control on the
// named node, or the first one under it; (0,0) when the name finds none. The jump table is named
// (NamedJumpTable); "" is none, default moves only.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "focus/FocusPos.h"
#include "focus/FocusRows.h"
#include "focus/PosHelper.h"

namespace mirel {

// Jump-table entries a page makes by code because they depend on its rows (their number, the
// length of a row): asked for the entry of `at` whenever the fixed `jumps` have none. `focused` is
// the position focused when asked. None: no entry.
using JumpRule = std::function<std::optional<PosHelper>(const FocusRows& rows, FocusPos focused, FocusPos at)>;

struct FocusLayout {
  FocusRows rows;
  std::vector<PosHelper> jumps;
  JumpRule jumpRule;
  FocusPos start{0, 0};
  // Where a move onto (0,0) lands instead (the manager's originPos), while originOnZero is set.
  FocusPos origin{0, 0};
  bool originOnZero = true;
  // Vertical moves without a jump entry keep the column (clamped to the target row) between any
  // two rows; otherwise only between rows past the third.
  bool keepColumn = false;
  // From this row on the grid manager scrolls to keep the focus in view, set after each jump
  // move (a list below fixed buttons); -1: scrolling is not switched by the row.
  int slideFromRow = -1;
  // The first rows that are title rows (tabs, filters) for the panel manager's title rules;
  // the grid manager has none and ignores it.
  int titleRows = 0;
};

// The jump tables a layout may name: "Movie", "Other", "KTV" (see FocusJumpTables.h), "" for
// none. An unknown name is none.
std::optional<std::vector<PosHelper>> NamedJumpTable(std::string_view name);

// Builds a layout from the row nodes, the start node and the jump table's name; an unknown jump
// table name is logged and gives none.
FocusLayout FocusLayoutFrom(const std::vector<NodeRef>& rowNodes, const Node* start, std::string_view jumpTable);

// The same for a list page: the first `titleNodes` row nodes give title rows as they are, hidden
// controls included (their number is the layout's titleRows; a hidden node gives none); the
// visible controls of each further row node are cut into rows of `columnCount` (one row when
// below 1), so a grid filled from a reply needs one name.
FocusLayout FocusLayoutFrom(const std::vector<NodeRef>& rowNodes, const Node* start, std::string_view jumpTable,
                            int titleNodes, int columnCount);

// The position of the control on `node` (or the first control under it) in `rows`; none when
// no such control is in the rows.
std::optional<FocusPos> PositionOf(const FocusRows& rows, const Node* node);

}  // namespace mirel
