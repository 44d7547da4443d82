#pragma once
// The jump tables a layout may name (focusJumps), for the grid focus manager (TouchMove), where a
// page's visual arrangement is not a plain grid. Positions are (row, column).
//
//   MoviePosHelpers        "Movie": a large tile (1,0) beside a 2 x 2 block (1,1) (1,2) over
//                          (1,3) (1,4)
//   OtherPosHelpers        "Other": the same block on row 2
//   KTVPosHelpers          "KTV": a block of seven tiles over six on rows 1 and 2
//
// Tables that depend on a page's rows are made by that page's code (FocusLayout::jumpRule).

#include <vector>

#include "focus/PosHelper.h"

namespace mirel {

std::vector<PosHelper> MoviePosHelpers();
std::vector<PosHelper> OtherPosHelpers();
std::vector<PosHelper> KTVPosHelpers();

}  // namespace mirel
