/*
 * Builds the focus rows for the three parts of the search page from the controls found under a
 * given node. Inactive controls are left out, so the rows reflect what is active at the call.
 */
#include "search/SearchFocusRows.h"

namespace mirel {

FullLayout FullSearchInputRows(const Node& page, int columnCount) {
  FullLayout out;
  for (int i = 0; i < page.ChildCount(); ++i) {
    FocusRow controls = ControlsOf(*page.Child(i), Inactive::Exclude);
    // With a columnCount of 4, a child with ten controls is cut into rows while one with four
    // stays a single row; a count below 1 turns the cutting off.
    if (columnCount >= 1 && static_cast<int>(controls.size()) > columnCount)
      AppendRows(out.rows, CutIntoRows(controls, columnCount));
    else
      AppendRow(out.rows, std::move(controls));
  }
  out.focus = FullFocus::NotEntered;
  out.at = {1, 0};
  out.initialised = false;
  return out;
}

FullLayout FullSearchSameRows(const Node& page, int columnCount) {
  FullLayout out;
  if (const Node* first = page.Child(0)) AppendRows(out.rows, CutIntoRows(ControlsUnder(*first, Inactive::Exclude), columnCount));
  out.focus = FullFocus::Keep;
  out.initialised = false;
  return out;
}

FullLayout FullSearchContentRows(const Node& page, int columnCount) {
  FullLayout out;
  if (const Node* panel = page.FindChild("Panel")) {
    if (const Node* tabs = panel->Child(0))
      for (int i = 0; i < tabs->ChildCount(); ++i) AppendRow(out.rows, ControlsOf(*tabs->Child(i), Inactive::Exclude));
    // Appended after the tabs, so the title rows come first.
    if (const Node* results = panel->Child(1))
      AppendRows(out.rows, CutIntoRows(ControlsUnder(*results, Inactive::Exclude), columnCount));
  }
  out.focus = FullFocus::Keep;
  out.initialised = false;
  return out;
}

}  // namespace mirel
