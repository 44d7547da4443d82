/*
 * Sends a list-ordering record to its page. A topic is requested and handed to the film operations
 * when it arrives. Zones and hot lists are first looked up among the stack's kept panels by
 * ordering, and built and registered only when none is found. ChangeOrdering refills a kept hot
 * list, so it needs an earlier OpenHotList for the same ordering.
 */
#include "film/FilmOrderingRoute.h"

#include "platform/log/Log.h"
#include "services/BaseAsset.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Special.h"
#include "shell/AreaOperations.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

namespace {
// Gives null when the reference is empty, the page reports itself destroyed or it is not a Target,
// so a late reply has a single test to make.
template <class Target>
Target* Live(const Weak<UI_BasePanel>& weak) {
  UI_BasePanel* page = weak.Get();
  return page && !page->IsDestroyed() ? dynamic_cast<Target*>(page) : nullptr;
}
}  // namespace

void FilmOrderingRoute::OpenOrdering(ActiveType ordering, const std::shared_ptr<BaseAsset>& asset) {
  switch (ordering) {
    // The one case that reads `asset`, which must not be null here; the others go by the ordering
    // alone.
    case ActiveType::SPECIAL: {
      Log::Info("专题");
      manager_.TrackOpening(DataHandler_Special::GetSpecialInfo(
          manager_.RouteOwner(), asset->contentId, static_cast<int>(asset->type),
          [this](const Data_SpecialPtr& topic) { film_.ShowSpecialPanel(topic); }));
      return;
    }
    case ActiveType::NEWEST:
      Log::Info("最新上线");
      OpenFreeZone(ordering, "最新上线");
      return;
    case ActiveType::FREE:
      Log::Info("免费专区");
      OpenFreeZone(ordering, "免费专区");
      return;
    case ActiveType::HOT:
      Log::Info("热门大片");
      OpenHotList(ordering, "热门大片");
      return;
    case ActiveType::PRAISE:
      Log::Info("高分好评");
      OpenHotList(ordering, "高分好评");
      return;
    case ActiveType::SPECIALENTER: {
      Log::Info("专题入口");
      UI_BasePanel* page = nullptr;
      if (auto* entry = manager_.PageTarget<TopicEntryTarget>(kPageTopicEntry, "专题入口", &page)) {
        entry->Init();
        manager_.ShowPanel(page);
      }
      return;
    }
    case ActiveType::NEWESTACTIVE:
      Log::Info("最新活动");
      manager_.ShowNotice("最新活动暂未开放");
      return;
    case ActiveType::RANKLIST:
      Log::Info("排行榜");
      manager_.ShowNotice("排行榜暂未开放");
      return;
  }
  // Each case above returns, so this is reached only by a value that has no case.
  Log::Error("routing: no page for the list ordering {}", ActiveTypeName(ordering));
  manager_.ShowNotice("该内容暂未开放");
}

void FilmOrderingRoute::OpenFreeZone(ActiveType zone, const char* title) {
  // A kept page is shown as it was left, without loading it again.
  if (UI_BasePanel* kept = manager_.ActiveListPanel(zone)) {
    manager_.ShowPanel(kept);
    return;
  }
  UI_BasePanel* page = nullptr;
  // The ordering's number is the instance key, "3" for NEWEST and "9" for FREE, which keeps the
  // two zones apart although they share a page id.
  auto* free = manager_.PageTarget<FreeZoneTarget>(kPageFreeZone, title, &page, std::to_string(static_cast<int>(zone)));
  if (!free) return;
  free->LoadDefault(AssetType::MOVIE, zone);
  manager_.RegisterActiveListPanel(zone, page);
  free->SetTitle(title);
  manager_.ShowPanel(page);
}

void FilmOrderingRoute::OpenHotList(ActiveType ordering, const char* title) {
  if (UI_BasePanel* kept = manager_.ActiveListPanel(ordering)) {
    manager_.ShowPanel(kept);
    return;
  }
  UI_BasePanel* page = nullptr;
  auto* hot = manager_.PageTarget<HotListTarget>(kPageHotList, title, &page, std::to_string(static_cast<int>(ordering)));
  if (!hot) return;
  hot->SetOrdering(ordering);
  manager_.RegisterActiveListPanel(ordering, page);
  // Sent for the route owner (a reply after "return" or "home" opens nothing); the kept list
  // page is a separate life, so its own end is checked too.
  Weak<UI_BasePanel> weak(page);
  // The lambda owns a copy of the title, so it does not depend on the caller's pointer when the
  // reply comes.
  std::string named = title;
  // The page is shown below without waiting for this reply, which brings the title and the
  // categories.
  DataHandler_Film::GetAssetsType(
      manager_.RouteOwner(),
      [weak, named](const AssetKindList& kinds) {
        if (auto* target = Live<HotListTarget>(weak)) {
          target->SetTitle(named);
          target->SetTypes(kinds);
        }
      },
      "1", std::nullopt);
  manager_.ShowPanel(page);
}

void FilmOrderingRoute::ChangeOrdering(ActiveType ordering, const std::string& targetId) {
  // Other orderings have no category buttons to answer and are ignored without a log line.
  if (ordering != ActiveType::HOT && ordering != ActiveType::PRAISE) return;
  UI_BasePanel* page = manager_.ActiveListPanel(ordering);
  if (!page) {
    Log::Error("routing: no {} list is open to refill with category {}", ActiveTypeName(ordering), targetId);
    return;
  }
  Weak<UI_BasePanel> weak(page);
  // The last argument picks the list: "2" for PRAISE, "1" for HOT.
  DataHandler_Film::GetHotFilmAssetList(manager_.RouteOwner(), targetId, ordering == ActiveType::PRAISE ? "2" : "1",
                                        [weak](const BaseAssetList& assets) {
                                          if (auto* target = Live<HotListTarget>(weak)) target->ResetContent(assets);
                                        });
}

}  // namespace mirel
