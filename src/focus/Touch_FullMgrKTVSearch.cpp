/*
 * Sets up two focus areas, the input at index 0 and the results at index 1. Awake builds both from
 * the nodes given, and SeachKTV_Content later replaces only the results, so it does nothing until
 * Awake has filled `fullAry`.
 */
#include "focus/Touch_FullMgrKTVSearch.h"

#include "platform/log/Log.h"

namespace mirel {

void Touch_FullMgrKTVSearch::Awake() {
  fullAry.clear();
  SearchFocusArea input{.name = "full_InputPanel", .scrollContent = inputScroll, .minY = minY, .maxY = maxY};
  if (Node* page = full_InputPanel.Get()) input.rows = SearchInputRows(*page, inputColumns);
  // Without a separate scroll node, the result list itself scrolls.
  SearchFocusArea content{.name = "full_Content", .scrollContent = contentScroll ? contentScroll : full_Content,
                          .minY = minY, .maxY = maxY};
  if (Node* list = full_Content.Get()) content.rows = SearchCutRows(*list, contentColumns);
  fullAry.push_back(std::move(input));
  fullAry.push_back(std::move(content));
  // The first letter key; entered as soon as the page shows in focus mode.
  touchFull_Index = 0;
  pos = {2, 0};
}

void Touch_FullMgrKTVSearch::Start() { isInitInput = true; }

void Touch_FullMgrKTVSearch::SeachKTV_Content(Node* list, int columns) {
  if (fullAry.size() < 2) return;
  full_Content = NodeRef(list);
  contentColumns = columns;
  fullAry[1].scrollContent = NodeRef(list);
  // A null list empties the result area instead of keeping old rows.
  SetRows(1, list ? SearchCutRows(*list, columns) : FocusRows{});
  Log::Debug("SeachKTV_Content");
}

}  // namespace mirel
