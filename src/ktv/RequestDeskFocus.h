#pragma once
// The focus rows of the song request desk, made whenever its lists change: [play all, delete
// all], [requested tab], [sung tab], [liked tab], then one row per visible song row of the view
// shown (child V of "SongList"). The first build puts the focus on the requested tab (1,0); a
// rebuild keeps the position. Vertical moves keep the column; scrolling follows the focus only
// on the song rows (row 4 on).
//
// Its jump table (N = the number of rows, V = the view shown, its tab on row V+1):
//   (0,0) left stays, down (4,0) when N > 4, else (V+1,0)
//   (0,1) right stays, down as (0,0)
//   (1,0) left stays, right (4,0) when N >= 5, else stays, up stays
//   (2,0) left stays, right as (1,0)
//   (3,0) left stays, right as (1,0), down stays
//   (r,0), r >= 4: left (V+1,0); on row 4 also up (0,0)
//   (4,c), c >= 1: up (0,0), down (5,c) when N > 5, else stays

#include <optional>
#include <vector>

#include "focus/FocusLayout.h"
#include "focus/PosHelper.h"
#include "focus/TouchMove.h"

namespace mirel {

// What the desk builds its rows from: its two view-wide buttons, its three view tabs, its
// element "SongList" (children = the three views, each holding song rows) and the view shown.
struct ShipindgControls {
  Ref<BasePointerHandler> playAll, delAll;
  Ref<BasePointerHandler> clickNum, overNum, likeNum;  // requested, sung, liked
  NodeRef songList;  // empty: the manager's child "SongList"
  int viewIndex = 0;  // 0 requested, 1 sung, 2 liked
};

// The fixed entries of the desk (rows 0 to 3).
std::vector<PosHelper> ShipingdgPosHelpers(int rowCount, int viewIndex);
// The entry of a song position (row 4 and on), made each time it is needed; none for positions
// without rules.
std::optional<PosHelper> ShipingdgSongPosHelper(FocusPos pos, int rowCount, int viewIndex);

// The desk's move rules and jump table for view `viewIndex` (no rows): the column kept, scrolling
// from row 4 on, the table made for the rows of each build on its first use.
FocusLayout RequestDeskRules(int viewIndex);
// The desk's rows and rules for `touch` (its rows read from `desk`).
FocusLayout RequestDeskFocus(const TouchMove& touch, const ShipindgControls& desk);
// Rebuilds `touch`'s rows from `desk`.
void BuildRequestDeskFocus(TouchMove& touch, const ShipindgControls& desk);

}  // namespace mirel
