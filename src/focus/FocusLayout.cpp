/*
 * Turns the node names of a page's layout into rows of controls, a jump table and a start position
 * for a focus manager. Rows are collected first because the start is looked up in them, so a start
 * control that is in no row leaves the default position.
 */
#include "focus/FocusLayout.h"

#include "focus/FocusJumpTables.h"
#include "platform/log/Log.h"

namespace mirel {

std::optional<std::vector<PosHelper>> NamedJumpTable(std::string_view name) {
  // An empty name is a valid choice with an empty table; only an unknown name gives nullopt, which
  // lets the caller log it.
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
      // Accepts a control on the node or anywhere below it; the first match in row order wins.
      if (&at == node || at.IsDescendantOf(*node)) return FocusPos{static_cast<int>(r), static_cast<int>(c)};
    }
  return std::nullopt;
}

FocusLayout FocusLayoutFrom(const std::vector<NodeRef>& rowNodes, const Node* start, std::string_view jumpTable) {
  // With no title nodes and a column count of 0, each node's visible controls stay together as one
  // row.
  return FocusLayoutFrom(rowNodes, start, jumpTable, 0, 0);
}

FocusLayout FocusLayoutFrom(const std::vector<NodeRef>& rowNodes, const Node* start, std::string_view jumpTable,
                            int titleNodes, int columnCount) {
  FocusLayout layout;
  for (size_t i = 0; i < rowNodes.size(); ++i) {
    const Node* node = rowNodes[i].Get();
    if (!node) continue;
    // Decided by place in `rowNodes`, not by rows produced: with two title nodes and the first one
    // missing, the second still counts as a title and `titleRows` ends at 1.
    const bool title = static_cast<int>(i) < titleNodes;
    // A title row keeps its hidden controls (the list manager passes over them as they are now,
    // so a tab shown later needs no rebuild); a hidden title node gives none.
    if (title && !node->ActiveInHierarchy()) continue;
    FocusRow row = ControlsOf(*node, title ? Inactive::Include : Inactive::Exclude);
    if (row.empty()) continue;
    if (title) {
      layout.rows.push_back(std::move(row));
      layout.titleRows = static_cast<int>(layout.rows.size());
    } else {
      for (FocusRow& part : CutIntoRows(row, columnCount)) layout.rows.push_back(std::move(part));
    }
  }
  if (std::optional<std::vector<PosHelper>> jumps = NamedJumpTable(jumpTable)) {
    layout.jumps = std::move(*jumps);
  } else {
    Log::Error("focus layout: no jump table \"{}\"; default moves only", jumpTable);
  }
  if (std::optional<FocusPos> at = PositionOf(layout.rows, start)) layout.start = *at;
  return layout;
}

}  // namespace mirel
