/*
 * Looks up jump rules by linear search, so of duplicate positions or directions the first one
 * listed wins.
 */
#include "focus/PosHelper.h"

namespace mirel {

DirPos PosHelper::GetDirPos(PosDir dir) const {
  for (const DirPos& rule : posAry)
    if (rule.dir == dir) return rule;
  return DirPos{};
}

const PosHelper* FindPosHelper(const std::vector<PosHelper>& table, FocusPos pos) {
  for (const PosHelper& entry : table)
    if (entry.pos == pos) return &entry;
  return nullptr;
}

}  // namespace mirel
