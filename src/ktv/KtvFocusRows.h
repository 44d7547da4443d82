#pragma once
// The focus rows of the karaoke list pages when a panel manager (Touch_Full) serves them:
//   history   row 0 = the tabs ("Panel/Typebuttons", hidden ones included), then
//             "SongList/PlayAll" and "SongList/DelAll" (one title row); the song rows under
//             "SongList/SongItems" cut into rows
//   results   all visible controls of the page cut into rows; not entered, left unbuilt
//   singer    ["PlayAll", "OrderList"], then the controls under "SongList" cut; focus (1,0) when a
//             song row exists

#include "focus/Touch_Full.h"

namespace mirel {

FullLayout FullKTVRecordRows(const Node& page, int columnCount);
FullLayout FullSearchKTVRows(const Node& page, int columnCount);
FullLayout FullSingerRows(const Node& page, int columnCount);

}  // namespace mirel
