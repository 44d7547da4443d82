#pragma once
// The jump tables of the grid focus manager (TouchMove), one per page layout whose visual
// arrangement is not a plain grid. Positions are (row, column).
//
//   MoviePosHelpers        film recommendation block: a large tile (1,0) beside a 2 x 2 block
//                          (1,1) (1,2) over (1,3) (1,4)
//   OtherPosHelpers        the same block on row 2, for the other recommendation kinds
//   KTVPosHelpers          the karaoke recommendation block on rows 1 and 2
//   AssetDetailsMoviePosHelpers(L), AssetDetailsReadPosHelpers(L)
//                          the film and reading detail pages; L is the length of the focused row
//                          when the table is first needed (row 0's last column is (0, L-1))
//   ShipingdgPosHelpers(N, V) and ShipingdgSongPosHelper(pos, N, V)
//                          the song request desk: row 0 = [play all, delete all], rows 1 to 3 =
//                          the requested, sung and liked tabs, rows 4 and on = song rows; N is
//                          the number of rows, V the current view (0, 1, 2; its tab is row V+1)

#include <optional>
#include <vector>

#include "focus/PosHelper.h"

namespace mirel {

std::vector<PosHelper> MoviePosHelpers();
std::vector<PosHelper> OtherPosHelpers();
std::vector<PosHelper> KTVPosHelpers();
std::vector<PosHelper> AssetDetailsMoviePosHelpers(int rowLength);
std::vector<PosHelper> AssetDetailsReadPosHelpers(int rowLength);

// The fixed entries of the request desk (rows 0 to 3).
std::vector<PosHelper> ShipingdgPosHelpers(int rowCount, int viewIndex);
// The entry of a song position (row 4 and on), made each time it is needed; none for positions
// without rules.
std::optional<PosHelper> ShipingdgSongPosHelper(FocusPos pos, int rowCount, int viewIndex);

}  // namespace mirel
