/*
 * Builds the rows of controls through which focus moves on two reading pages, reading them from
 * the node tree by child position or name.
 */
#include "reading/ReadFocusRows.h"

#include "platform/log/Log.h"

namespace mirel {

FullLayout FullReadSectionRows(const Node& page, int columnCount) {
  FullLayout out;
  out.focus = FullFocus::Keep;
  const Node* first = page.Child(0);
  if (!first) return out;
  if (const Node* sections = first->Child(0)) {
    FocusRow controls = ControlsOf(*sections, Inactive::Exclude);
    // Fewer controls than one full row add no section rows: 2 controls with 3 columns are left
    // out, though the pager is still added.
    if (columnCount >= 1 && static_cast<int>(controls.size()) >= columnCount)
      AppendRows(out.rows, CutIntoRows(controls, columnCount));
  }
  if (const Node* pager = first->Child(1)) AppendRows(out.rows, RowPerControl(ControlsUnder(*pager, Inactive::Include)));
  return out;
}

FullLayout FullReadRecommendRows(Node& page) {
  Log::Debug("加载阅读!");
  FullLayout out;
  for (int i = 0; i < page.ChildCount(); ++i) {
    Node* child = page.Child(i);
    FocusRow controls;
    if (child->Name() == "TuiJianWei") {
      // This reorders the page itself, and it has to happen before the controls are collected,
      // because the first one found gets a row of its own.
      if (Node* typeName = child->FindChild("TypeName")) typeName->SetAsFirstSibling();
      controls = ControlsOf(*child, Inactive::Exclude);
      if (!controls.empty()) {
        out.rows.push_back({controls.front()});
        controls.erase(controls.begin());
      }
    } else {
      controls = ControlsOf(*child, Inactive::Exclude);
    }
    AppendRow(out.rows, std::move(controls));
  }
  return out;
}

}  // namespace mirel
