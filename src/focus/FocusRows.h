#pragma once
// The controls of a page as the focus managers keep them: a list of rows, each row a list of
// controls; rows may differ in length. Controls are held weakly, so a row whose control was
// destroyed (a list refilled) reads as holding no control there.

#include <string_view>
#include <vector>

#include "focus/FocusPos.h"
#include "input/BasePointerHandler.h"
#include "platform/scene/Node.h"

namespace mirel {

using FocusRow = std::vector<Ref<BasePointerHandler>>;
using FocusRows = std::vector<FocusRow>;

// Number of controls in `row`; 0 for a row outside the rows.
int RowLength(const FocusRows& rows, int row);
// True when `pos` lies inside the rows (whether or not its control still exists).
bool Contains(const FocusRows& rows, FocusPos pos);
// The live control at `pos`, or nullptr (outside the rows, or destroyed).
BasePointerHandler* ControlAt(const FocusRows& rows, FocusPos pos);

// The controls on `node` and below it, in tree order. With Inactive::Exclude only those active
// in the hierarchy (the visible ones).
FocusRow ControlsOf(const Node& node, Inactive inactive);
// The controls below `node` (its own excluded), in tree order.
FocusRow ControlsUnder(const Node& node, Inactive inactive);

// Sends pointer enter / exit, with the control's display position, to the live control at `pos`;
// nothing when there is none.
void EnterControl(const FocusRows& rows, FocusPos pos);
void ExitControl(const FocusRows& rows, FocusPos pos);

// Cuts `controls` into rows of `columnCount` (the last row may be shorter). A column count
// below 1 gives one row of all of them; no controls give no rows.
FocusRows CutIntoRows(const FocusRow& controls, int columnCount);
// One row per control.
FocusRows RowPerControl(const FocusRow& controls);
// Appends `row` to `rows` unless it is empty; appends the non-empty rows of `more`.
void AppendRow(FocusRows& rows, FocusRow row);
void AppendRows(FocusRows& rows, FocusRows more);

// The first control on the first node named `name` at or below `node` (breadth first, hidden
// ones included); none when no such node holds one.
FocusRow NamedControls(const Node& node, std::string_view name);

}  // namespace mirel
