/*
 * Turns a page's named nodes into the rows, jumps and start that a focus manager works with. Rows
 * are collected first, because the start is then looked up among them.
 */
#include "focus/FocusLayout.h"

#include "focus/FocusJumpTables.h"
#include "platform/log/Log.h"

namespace mirel {

std::optional<std::vector<PosHelper>> NamedJumpTable(std::string_view name) {
  // An empty table means no jumps were wanted; nullopt means the name is unknown, which
  // FocusLayoutFrom logs.
  if (name.empty()) return std::vector<PosHelper>{};
  if (name == "Movie") return MoviePosHelpers();
  if (name == "Other") return OtherPosHelpers();
  if (name == "KTV") return KTVPosHelpers();
  return std::nullopt;
}

std::optional<FocusPos> PositionOf(const FocusRows& rows, const Node* node) {
  if (!node) return std::nullopt;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const BasePointerHandler* control = rows[r][c].Get();
      if (!control) continue;
      const Node& at = control->GetNode();
      // Matches a control on the node or below it; the first in row order wins.
      if (&at == node || at.IsDescendantOf(*node)) return FocusPos{static_cast<int>(r), static_cast<int>(c)};
    }
  return std::nullopt;
}

FocusLayout FocusLayoutFrom(const std::vector<NodeRef>& rowNodes, const Node* start, std::string_view jumpTable) {
  FocusLayout layout;
  for (const NodeRef& ref : rowNodes) {
    const Node* node = ref.Get();
    if (!node) continue;
    FocusRow row = ControlsOf(*node, Inactive::Exclude);
    // Rows without controls are dropped and later ones move up: if the second of three nodes is
    // empty, the third becomes row 1. Jump table positions refer to these final numbers.
    if (!row.empty()) layout.rows.push_back(std::move(row));
  }
  if (std::optional<std::vector<PosHelper>> jumps = NamedJumpTable(jumpTable)) {
    layout.jumps = std::move(*jumps);
  } else {
    Log::Error("focus layout: no jump table \"{}\"; default moves only", jumpTable);
  }
  // Otherwise the start keeps its default, (0,0).
  if (std::optional<FocusPos> at = PositionOf(layout.rows, start)) layout.start = *at;
  return layout;
}

}  // namespace mirel
