#pragma once
// The focus rows of the search page's parts when a single panel manager (Touch_Full) serves one:
//   input         for each child, its visible controls cut into rows of `columnCount` when there
//                 are more, else one row; focus (1,0), not entered, left unbuilt
//   suggestions   the controls under the page's first child cut into rows; left unbuilt
//   results       one row per child of "Panel"'s child 0 (the title rows), then the controls under
//                 its child 1 cut into rows; left unbuilt

#include "focus/Touch_Full.h"

namespace mirel {

FullLayout FullSearchInputRows(const Node& page, int columnCount);
FullLayout FullSearchSameRows(const Node& page, int columnCount);
FullLayout FullSearchContentRows(const Node& page, int columnCount);

}  // namespace mirel
