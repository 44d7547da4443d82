/*
 * Opens the search area's pages on the portal's stack: each call finds the stack, gets the page
 * through its target interface, fills it and then shows it. A missing stack or target ends the
 * call before anything is shown.
 */
#include "search/SearchArea.h"

#include "core/PortalContext.h"
#include "platform/log/Log.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

UIManager* SearchArea::Stack(const char* what) const {
  if (!portal_.stack) Log::Error("search: no panel stack to open {} on", what);
  return portal_.stack;
}

void SearchArea::ShowSelectPanel(int kind, const std::string& levelType, const std::string& TypeTow) {
  if (kind < 1 || kind > 4) {
    Log::Error("search: no filter page for kind {}", kind);
    return;
  }
  UIManager* stack = Stack("the filter page");
  if (!stack) return;
  UI_BasePanel* page = nullptr;
  auto* select = stack->PageTarget<SelectTarget>(std::string(kPageSelectPrefix) + std::to_string(kind), "筛选", &page);
  if (!select) return;
  // Init comes before ShowPanel, so the page has its kind and categories when it is shown.
  select->Init(kind, levelType, TypeTow);
  stack->ShowPanel(page);
}

void SearchArea::ShowSearchPanel() {
  UIManager* stack = Stack("the search page");
  if (!stack) return;
  UI_BasePanel* page = nullptr;
  auto* search = stack->PageTarget<SearchTarget>(kPageSearch, "搜索", &page);
  if (!search) return;
  search->ShowDefault();
  stack->ShowPanel(page);
}

}  // namespace mirel
