#pragma once
// The focus rows of the user centre's list pages, for their panel manager (Touch_Full), read from
// the pages' child paths (StrPath.h):
//   user page     one row of every visible control; focus (0,0)
//   history       row 0 = the type tabs ("Panel/Typebuttons", hidden ones included), then
//                 delete-all and delete mode; the records ("Panel/Mask/ItemsRoot") cut into rows
//   favourites    the type tabs as one title row, then the records cut into rows

#include "focus/Touch_Full.h"

namespace mirel {

FullLayout FullUserPanelRows(const Node& page);
FullLayout UserCollectRows(const Node& page, int columnCount);

// Builds the history page's rows on `touch`; the first build (the manager not built yet) scrolls
// to the top and focuses (0,0).
void BuildUserRecordFocus(Touch_Full& touch, const Node& page);
// After a record or all of them were deleted: the rows again, and the focus on the record before
// the one deleted (the one that moved into its place when there is one), or on delete mode after
// deleting all.
void RepairUserRecordFocus(Touch_Full& touch, const Node& page, bool isDelAll);

}  // namespace mirel
