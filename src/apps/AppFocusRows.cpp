/*
 * Finds the controls of the app detail page and of its enlarged view by name and returns them as
 * focus rows, without changing the page.
 */
#include "apps/AppFocusRows.h"

namespace mirel {

FullLayout FullAppContentRows(const Node& page) {
  FullLayout out;
  if (const Node* contents = page.FindChild("Contents")) {
    FocusRow all = ControlsUnder(*contents, Inactive::Exclude);
    if (!all.empty()) {
      out.rows.push_back({all.front()});
      // With a single control this row is empty: the start control then stands alone.
      AppendRow(out.rows, FocusRow(all.begin() + 1, all.end()));
    }
  }
  return out;
}

FullLayout FullAppEnlargeRows(const Node& page) {
  FullLayout out;
  AppendRow(out.rows, NamedControls(page, "Complete"));
  FocusRow arrows = NamedControls(page, "Left_Btn");
  FocusRow right = NamedControls(page, "Right_Btn");
  arrows.insert(arrows.end(), right.begin(), right.end());
  AppendRow(out.rows, std::move(arrows));
  // Rows and places count from 0, so with both arrows found (1,1) is Right_Btn.
  out.focus = FullFocus::EnterAt;
  out.at = {1, 1};
  return out;
}

}  // namespace mirel
