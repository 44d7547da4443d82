#pragma once
// The focus rows of the fiction pages, for their panel manager (Touch_Full):
//   chapters         the visible controls of child 0 of the page's first child cut into rows (none
//                    when fewer than `columnCount`), then one row per control under its child 1
//                    (the pager, hidden ones included); the focus stays where it is
//   recommendations  one row per child; the block "TuiJianWei" first gives its kind tile
//                    ("TypeName", moved to the front) a row of its own

#include "focus/Touch_Full.h"

namespace mirel {

FullLayout FullReadSectionRows(const Node& page, int columnCount);
FullLayout FullReadRecommendRows(Node& page);

}  // namespace mirel
