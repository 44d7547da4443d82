/*
 * Helpers that build rows of controls from the node tree and read them by position. Reading goes
 * through one chain: RowLength answers 0 for a missing row, Contains relies on that, and ControlAt
 * relies on Contains, so entering or leaving a position outside the rows does nothing.
 */
#include "focus/FocusRows.h"

#include <algorithm>
#include <deque>

namespace mirel {

int RowLength(const FocusRows& rows, int row) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return 0;
  return static_cast<int>(rows[static_cast<size_t>(row)].size());
}

bool Contains(const FocusRows& rows, FocusPos pos) {
  // The "no position" value (-1, -1) fails here on its column, before any row is read.
  return pos.column >= 0 && pos.column < RowLength(rows, pos.row);
}

BasePointerHandler* ControlAt(const FocusRows& rows, FocusPos pos) {
  if (!Contains(rows, pos)) return nullptr;
  return rows[static_cast<size_t>(pos.row)][static_cast<size_t>(pos.column)].Get();
}

void EnterControl(const FocusRows& rows, FocusPos pos) {
  if (BasePointerHandler* control = ControlAt(rows, pos)) control->OnPointerEnter(control->GetNode().Position());
}

void ExitControl(const FocusRows& rows, FocusPos pos) {
  if (BasePointerHandler* control = ControlAt(rows, pos)) control->OnPointerExit(control->GetNode().Position());
}

FocusRow ControlsOf(const Node& node, Inactive inactive) {
  FocusRow out;
  for (BasePointerHandler* control : node.GetComponentsInChildren<BasePointerHandler>(inactive))
    out.emplace_back(control);
  return out;
}

FocusRow ControlsUnder(const Node& node, Inactive inactive) {
  FocusRow out;
  // Nothing below a hidden node is visible, so its children need no search.
  if (inactive == Inactive::Exclude && !node.ActiveInHierarchy()) return out;
  for (int i = 0; i < node.ChildCount(); ++i) {
    FocusRow part = ControlsOf(*node.Child(i), inactive);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

FocusRows CutIntoRows(const FocusRow& controls, int columnCount) {
  FocusRows rows;
  if (controls.empty()) return rows;
  // The step is never 0, which the loop needs to end: the empty list has already returned. Twelve
  // controls at 5 columns give rows of 5, 5 and 2.
  const size_t width = columnCount < 1 ? controls.size() : static_cast<size_t>(columnCount);
  for (size_t start = 0; start < controls.size(); start += width) {
    const size_t end = std::min(controls.size(), start + width);
    rows.emplace_back(controls.begin() + static_cast<std::ptrdiff_t>(start),
                      controls.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return rows;
}

FocusRows RowPerControl(const FocusRow& controls) {
  FocusRows rows;
  for (const auto& c : controls) rows.push_back({c});
  return rows;
}

void AppendRow(FocusRows& rows, FocusRow row) {
  if (!row.empty()) rows.push_back(std::move(row));
}

void AppendRows(FocusRows& rows, FocusRows more) {
  for (FocusRow& row : more) AppendRow(rows, std::move(row));
}

FocusRow NamedControls(const Node& node, std::string_view name) {
  // Taking from the front and adding children at the back visits the tree level by level, so a
  // shallower node with the name is tried before a deeper one.
  std::deque<const Node*> queue{&node};
  while (!queue.empty()) {
    const Node* at = queue.front();
    queue.pop_front();
    if (at->Name() == name) {
      FocusRow row = ControlsOf(*at, Inactive::Include);
      // A matching node without controls does not end the search; its children are still queued
      // and other nodes with the name get their turn.
      if (!row.empty()) return FocusRow{row.front()};
    }
    for (int i = 0; i < at->ChildCount(); ++i) queue.push_back(at->Child(i));
  }
  return {};
}

}  // namespace mirel
