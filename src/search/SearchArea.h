#pragma once
// The search area, the front door of the filter pages (one per content kind, "select_1" to
// "select_4") and of the search page: the category list pages' show-all buttons open a filter
// page, the home page's search module the search page.
//
//   SearchArea search(portal);
//   search.openSinger = [](const TaskOwnerPtr& owner, const Search_SingerPtr& singer) { ... };
//   portal.SetArea(&search);   // the filter pages reach it through their scene
//
// A singer chosen on the karaoke filter page opens that singer's page, which belongs to the
// karaoke area: src/app/ sets `openSinger`; until it does, the filter page says that the singer
// page is not there yet.

#include <functional>
#include <string>

#include "platform/time/TaskOwner.h"
#include "services/ktv/Search_Singer.h"
#include "shell/AreaOperations.h"

namespace mirel {

class PortalContext;
class UIManager;

// The search area's pages in the page table: the search page (kept) and a filter page per kind
// ("select_1".."select_4", kept once opened).
inline constexpr const char* kPageSearch = "search";
inline constexpr const char* kPageSelectPrefix = "select_";

// What the area hands them.
class SelectTarget {
 public:
  virtual ~SelectTarget() = default;
  virtual void Init(int kind, const std::string& levelType, const std::string& typeTwo) = 0;
};

class SearchTarget {
 public:
  virtual ~SearchTarget() = default;
  // Loads the default results (films) with the first category toggle on.
  virtual void ShowDefault() = 0;
};

class SearchArea : public SearchOperations {
 public:
  // The pages open on the portal's stack (logged and nothing opens while it has none).
  explicit SearchArea(PortalContext& portal) : portal_(portal) {}

  // The filter page of `kind` (1 to 4; another kind opens nothing, logged) with the category
  // `levelType` on its first line and `TypeTow` on its second.
  void ShowSelectPanel(int kind, const std::string& levelType, const std::string& TypeTow) override;
  // The search page with its default results (films, the first category toggle on).
  void ShowSearchPanel() override;

  // Opens the page of a singer chosen on the karaoke filter page, asking for it for `owner` (the
  // filter page: a reply after the page was left opens nothing).
  std::function<void(const TaskOwnerPtr& owner, const JsonDataDecode::Search_SingerPtr&)> openSinger;

 private:
  UIManager* Stack(const char* what) const;
  PortalContext& portal_;
};

}  // namespace mirel
