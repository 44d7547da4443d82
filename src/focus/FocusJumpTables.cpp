#include "focus/FocusJumpTables.h"

namespace mirel {

namespace {

DirPos Go(PosDir dir, int row, int column) { return DirPos{dir, row, column}; }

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

}  // namespace mirel
