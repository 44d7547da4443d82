#pragma once
// The routing of records that stand for a list ordering (their contentType is the ordering's
// number): a topic, the newest and free zones, the hot and top-rated lists, the topics entry
// page. The zones and lists are loaded once per ordering (their row's instance key is the
// ordering's number) and kept (the stack's dic_ActiveListPanels); a topic page is made for each
// opening. Also the ordering buttons of a
// hot list, which refill it. Owned by the film area.
//
//   ordering      opens                                           log
//   SPECIAL 2     the topic (DataHandler_Special) → ShowSpecialPanel  专题
//   NEWEST 3      the free-zone page, zone 3, "最新上线"               最新上线
//   HOT 4         the hot-list page, kind 4, "热门大片"                热门大片
//   PRAISE 5      the hot-list page, kind 5, "高分好评"                高分好评
//   SPECIALENTER  the topics entry page                            专题入口
//   FREE 9        the free-zone page, zone 9, "免费专区"               免费专区
//   NEWESTACTIVE 7, RANKLIST 8: no page exists for them; a notice says so.

#include "shell/ContentRoute.h"

namespace mirel {

class FilmOperations;
class UIManager;
class UI_BasePanel;

class FilmOrderingRoute : public OrderingRoute {
 public:
  FilmOrderingRoute(UIManager& manager, FilmOperations& film) : manager_(manager), film_(film) {}

  void OpenOrdering(ActiveType ordering, const std::shared_ptr<BaseAsset>& asset) override;
  void ChangeOrdering(ActiveType ordering, const std::string& targetId) override;

 private:
  void OpenFreeZone(ActiveType zone, const char* title);
  void OpenHotList(ActiveType ordering, const char* title);

  UIManager& manager_;
  FilmOperations& film_;
};

}  // namespace mirel
