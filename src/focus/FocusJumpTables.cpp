/*
 * Builds the exceptions to the grid's default moves: each entry holds a position and, for some
 * directions, the position that move lands on. A target equal to the entry's own position keeps
 * the focus where it is. The tables keep no state; those taking a row length, row count or view
 * hold only for the values passed, so a change in these needs a new table.
 */
#include "focus/FocusJumpTables.h"

namespace mirel {

namespace {

DirPos Go(PosDir dir, int row, int column) { return DirPos{dir, row, column}; }
DirPos Go(PosDir dir, FocusPos to) { return DirPos{dir, to.row, to.column}; }

// The 2 x 2 block beside a large tile, on `row`: down from the top pair, up from the bottom
// pair, and left from the bottom-left tile to the large one.
std::vector<PosHelper> BlockBesideLargeTile(int row) {
  // The five tiles form a single grid row, so moving down inside the block is a change of column,
  // such as (1,1) to (1,3).
  return {
      {{row, 1}, {Go(PosDir::Down, row, 3)}},
      {{row, 2}, {Go(PosDir::Down, row, 4)}},
      {{row, 3}, {Go(PosDir::Left, row, 0), Go(PosDir::Up, row, 1)}},
      {{row, 4}, {Go(PosDir::Up, row, 2)}},
  };
}

}  // namespace

std::vector<PosHelper> MoviePosHelpers() { return BlockBesideLargeTile(1); }

std::vector<PosHelper> OtherPosHelpers() { return BlockBesideLargeTile(2); }

std::vector<PosHelper> KTVPosHelpers() {
  using enum PosDir;
  // Tiles differ in width, so moves are not symmetric: (2,2) and (2,3) both go up to (1,5), but
  // down from (1,5) reaches only (2,2).
  return {
      {{1, 0}, {Go(Left, 1, 0), Go(Down, 1, 3)}},
      {{1, 1}, {Go(Down, 1, 5)}},
      {{1, 2}, {Go(Up, 0, 0), Go(Down, 1, 6)}},
      {{1, 3}, {Go(Up, 1, 0)}},
      {{1, 4}, {Go(Up, 1, 0), Go(Down, 2, 1)}},
      {{1, 5}, {Go(Up, 1, 1), Go(Down, 2, 2)}},
      {{1, 6}, {Go(Up, 1, 2), Go(Down, 2, 4)}},
      {{2, 0}, {Go(Up, 1, 3)}},
      {{2, 1}, {Go(Up, 1, 4)}},
      {{2, 2}, {Go(Up, 1, 5)}},
      {{2, 3}, {Go(Up, 1, 5)}},
      {{2, 4}, {Go(Up, 1, 6)}},
      {{2, 5}, {Go(Up, 1, 6)}},
  };
}

std::vector<PosHelper> AssetDetailsMoviePosHelpers(int rowLength) {
  using enum PosDir;
  // A row of 6 gives (0,5); the length must be at least 1, or the column becomes -1.
  const FocusPos lastOfRow0{0, rowLength - 1};
  return {
      {{1, 0}, {Go(Left, 2, 0), Go(Right, 1, 0), Go(Up, lastOfRow0), Go(Down, 3, 1)}},
      {{2, 0}, {Go(Left, 2, 0), Go(Right, 1, 0), Go(Up, lastOfRow0), Go(Down, 3, 1)}},
      {{3, 1}, {Go(Right, 1, 0)}},
  };
}

std::vector<PosHelper> AssetDetailsReadPosHelpers(int rowLength) {
  return {{{2, 0}, {Go(PosDir::Up, 0, rowLength - 1), Go(PosDir::Left, 1, 1)}}};
}

std::vector<PosHelper> ShipingdgPosHelpers(int rowCount, int viewIndex) {
  using enum PosDir;
  // The current view's tab: view 1 gives (2,0).
  const FocusPos tab{viewIndex + 1, 0};
  // Song rows begin at row 4, so the first one exists only with at least 5 rows. Without it, down
  // goes to the current tab, and right from a tab stays put.
  const FocusPos down = rowCount > 4 ? FocusPos{4, 0} : tab;
  auto right = [&](FocusPos from) { return rowCount >= 5 ? FocusPos{4, 0} : from; };
  return {
      {{0, 0}, {Go(Left, 0, 0), Go(Down, down)}},
      {{0, 1}, {Go(Right, 0, 1), Go(Down, down)}},
      {{1, 0}, {Go(Left, 1, 0), Go(Right, right({1, 0})), Go(Up, 1, 0)}},
      {{2, 0}, {Go(Left, 2, 0), Go(Right, right({2, 0}))}},
      {{3, 0}, {Go(Left, 3, 0), Go(Right, right({3, 0})), Go(Down, 3, 0)}},
  };
}

std::optional<PosHelper> ShipingdgSongPosHelper(FocusPos pos, int rowCount, int viewIndex) {
  using enum PosDir;
  if (pos.row >= 4 && pos.column == 0) {
    // Left from a song's first column returns to the tab of the view being shown, whichever row
    // the song is on.
    PosHelper entry{pos, {Go(Left, viewIndex + 1, 0)}};
    // Only the first song row jumps up to the top buttons; lower rows get no up rule here.
    if (pos.row == 4) entry.posAry.push_back(Go(Up, 0, 0));
    return entry;
  }
  if (pos.row == 4 && pos.column >= 1) {
    // With no second song row, the target is the position itself, so down does not move.
    const FocusPos down = rowCount > 5 ? FocusPos{5, pos.column} : pos;
    return PosHelper{pos, {Go(Up, 0, 0), Go(Down, down)}};
  }
  return std::nullopt;
}

}  // namespace mirel
