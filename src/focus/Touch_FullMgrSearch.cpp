/*
 * Builds the focus rows of the search page's input, suggestion and result areas and resets their
 * scroll offsets. Awake has to make the three entries of fullAry first, since a refresh does
 * nothing without them, and their order is the area index the other methods use. Each refresh then
 * cuts suggestions and results into rows again, while the input rows are built once.
 */
#include "focus/Touch_FullMgrSearch.h"

#include "core/MsgKey.h"
#include "platform/log/Log.h"

namespace mirel {

void Touch_FullMgrSearch::Awake() {
  contentLine = 3;
  pos = {0, 0};
  fullAry.clear();
  fullAry.push_back({.name = "full_InputPanel", .scrollContent = full_InputPanel, .minY = minY, .maxY = maxY});
  fullAry.push_back({.name = "full_SamePanel", .scrollContent = full_SamePanel, .minY = minY, .maxY = maxY});
  fullAry.push_back({.name = "full_Content", .scrollContent = full_Content, .minY = minY, .maxY = maxY});
}

FocusRows Touch_FullMgrSearch::Search_Content(const Node& area, int columns) {
  FocusRows rows;
  if (const Node* titles = area.Child(0)) {
    for (int i = 0; i < titles->ChildCount(); ++i) {
      // A title child with no active control adds no row, so there can be fewer title rows than
      // children.
      FocusRow row = ControlsOf(*titles->Child(i), Inactive::Exclude);
      if (!row.empty()) rows.push_back(std::move(row));
    }
  }
  if (const Node* results = area.Child(1))
    for (FocusRow& row : SearchCutRows(*results, columns)) rows.push_back(std::move(row));
  return rows;
}

void Touch_FullMgrSearch::OnSearchRefresh() {
  if (fullAry.size() < 3) return;
  // Later refreshes skip this block, so new results do not send the focus back to (1,0) here.
  if (!isInitInput) {
    if (Node* input = full_InputPanel.Get()) fullAry[0].rows = SearchInputRows(*input, inputColumns);
    Log::Debug("Search_InputPanel");
    isInitInput = true;
    touchFull_Index = 0;
    pos = {1, 0};
    EnterFocused();
  }
  Node* same = full_SamePanel.Get();
  Node* sameFirst = same ? same->Child(0) : nullptr;
  SetRows(1, sameFirst ? SearchCutRows(*sameFirst, sameColumns) : FocusRows{});
  Log::Debug("Search_SamePanel");
  Node* content = full_Content.Get();
  SetRows(2, content ? Search_Content(*content, contentColumns) : FocusRows{});
  Log::Debug("Search_Content");
}

void Touch_FullMgrSearch::SetIndex(int index) {
  // Wraps both ways: % keeps the sign, so -1 becomes -1 + 3 = 2, while 3 becomes 0.
  index = ((index % 3) + 3) % 3;
  touchFull_Index = index;
  if (index < static_cast<int>(fullAry.size()))
    if (Node* content = fullAry[static_cast<size_t>(index)].scrollContent.Get())
      content->anchoredPosition = {0, index == 2 ? 0.0f : kInputOffsetY};
}

void Touch_FullMgrSearch::Listen() {
  Log::Debug("注册事件!");
  MsgKey::Listen(*Services().bus, MsgKey::SearchRefresh, this, [this] { OnSearchRefresh(); });
}

void Touch_FullMgrSearch::OnHidden() {
  touchFull_Index = 0;
  pos = {1, 0};
  if (fullAry.size() >= 3) {
    if (Node* n = fullAry[2].scrollContent.Get()) n->anchoredPosition = {0, 0};
    if (Node* n = fullAry[1].scrollContent.Get()) n->anchoredPosition = {0, kInputOffsetY};
  }
}

}  // namespace mirel
