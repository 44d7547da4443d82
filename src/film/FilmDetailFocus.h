#pragma once
// The jump tables of the detail pages. The page's rows come from its layout (focusRows: the
// similar titles, then one row per block of "Contents"); the tables are made once, on the first
// move, from the length L of the row focused then (row 0's last column is (0, L-1)).
//
//   film (MOVIE)     (1,0) left (2,0), right stays, up (0,L-1), down (3,1)
//                    (2,0) left stays, right (1,0), up (0,L-1), down (3,1)
//                    (3,1) right (1,0)
//   reading (READ)   (2,0) up (0,L-1), left (1,1)

#include <vector>

#include "core/AssetType.h"
#include "focus/FocusLayout.h"
#include "focus/PosHelper.h"
#include "focus/Touch_Full.h"

namespace mirel {

std::vector<PosHelper> AssetDetailsMoviePosHelpers(int rowLength);
std::vector<PosHelper> AssetDetailsReadPosHelpers(int rowLength);

// The rule that makes the table of `kind` (MOVIE: the film table, any other: the reading table)
// on its first use and answers from it.
JumpRule DetailJumpRule(AssetType kind);

// The focus of a detail page of `kind` from the rows its layout names: the film page starts on
// the layout's start, the reading page on the first control of its last row; other kinds have
// none (nullopt).
std::optional<FocusLayout> DetailFocus(FocusLayout rows, AssetType kind);

// The rows of the page's lists and dialog (each with its own panel manager), read from the
// list's or dialog's node `list`, whose first child holds one child per line. Hidden controls are
// kept (the lists hide the buttons a page does not use; the manager passes over them).
// The episode-name and chapter pickers: each line's controls cut into rows of `columnCount` when
// there are at least that many, else one row per control; focus (0,0).
FullLayout EpisodeNameRows(const Node& list, int columnCount);
// The episode-index picker: one row per line (empty lines skipped).
FullLayout EpisodeIndexRows(const Node& list);
// The score dialog: as the index picker; focus (1,1).
FullLayout ScoreRows(const Node& dialog);

}  // namespace mirel
