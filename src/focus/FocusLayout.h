#pragma once
// What a page hands to its focus manager: the rows of its controls, its jump table and where the
// focus starts, all read from names in the page's own layout.
//
//   FocusLayout page = FocusLayoutFrom(focusRows, focusStart.Get(), "Movie");
//   touchMove->SetLayout(page);
//
// The layout names one node per row ("Panel/Content/Row1"); the row is that node's visible
// controls in tree order, and a node without one gives no row. The start is the control on the
// named node, or the first one under it; (0,0) when the name finds none. The jump table is named
// (NamedJumpTable); "" is none, default moves only.

#include <optional>
#include <string_view>
#include <vector>

#include "focus/FocusPos.h"
#include "focus/FocusRows.h"
#include "focus/PosHelper.h"

namespace mirel {

struct FocusLayout {
  FocusRows rows;
  std::vector<PosHelper> jumps;
  FocusPos start{0, 0};
  // Where a move onto (0,0) lands instead (the manager's originPos).
  FocusPos origin{0, 0};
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

// The position of the control on `node` (or the first control under it) in `rows`; none when
// no such control is in the rows.
std::optional<FocusPos> PositionOf(const FocusRows& rows, const Node* node);

}  // namespace mirel
