#pragma once
// One entry of a jump table: for the focused position `pos`, the position a move in each listed
// direction goes to. Entries override single moves of a focus manager's default rules where a
// page's layout is not a plain grid. A target equal to `pos` keeps the focus where it is (the
// manager leaves the control and enters it again).

#include <vector>

#include "focus/FocusPos.h"
#include "focus/PosDir.h"

namespace mirel {

// A direction and the position a move in that direction goes to.
struct DirPos {
  PosDir dir = PosDir::None;
  int row = -1;
  int column = -1;
  constexpr FocusPos Target() const { return {row, column}; }
  constexpr bool operator==(const DirPos&) const = default;
};

struct PosHelper {
  FocusPos pos;
  std::vector<DirPos> posAry;

  // The first rule for `dir`, or (None, -1, -1) when the entry has none.
  DirPos GetDirPos(PosDir dir) const;
};

// The first entry of `table` whose `pos` equals `pos`; nullptr when there is none.
const PosHelper* FindPosHelper(const std::vector<PosHelper>& table, FocusPos pos);

}  // namespace mirel
