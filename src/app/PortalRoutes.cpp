#include "app/PortalRoutes.h"

#include "apps/AppRoute.h"
#include "core/CallBackMgr.h"
#include "film/FilmOrderingRoute.h"
#include "film/FilmRoute.h"
#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "reading/ReadRoute.h"
#include "search/UI_SelectPanel.h"
#include "shell/UIManager.h"

namespace mirel {

PortalRoutes::PortalRoutes(UIManager& manager)
    : manager_(manager),
      film_(std::make_unique<FilmRoute>(manager)),
      read_(std::make_unique<ReadRoute>(manager)),
      ktv_(std::make_unique<KtvArea>(PortalOf(manager))),
      app_(std::make_unique<AppRoute>(manager)),
      orderings_(std::make_unique<FilmOrderingRoute>(manager)) {
  manager.SetContentRoute(AssetType::MOVIE, film_.get());
  manager.SetContentRoute(AssetType::READ, read_.get());
  manager.SetContentRoute(AssetType::KTV, ktv_->Route(manager));
  PortalOf(manager).SetArea(ktv_.get());
  AreaOperations areas = manager.Areas();
  areas.ktv = ktv_.get();
  manager.SetAreaOperations(areas);
  manager.SetContentRoute(AssetType::APP, app_.get());
  manager.SetOrderingRoute(orderings_.get());
  manager.RegisterRoutingSlots();
  // A singer chosen on the karaoke filter page opens that singer's page.
  UI_SelectPanel::OpenSinger = [ktv = ktv_.get()](const TaskOwnerPtr& owner, const JsonDataDecode::Search_SingerPtr& singer) {
    if (singer && !singer->code.empty()) ktv->ShowSinger(owner, singer->code);
  };
}

PortalRoutes::~PortalRoutes() {
  if (UIManager::Instance == &manager_) {
    for (AssetType kind : {AssetType::MOVIE, AssetType::READ, AssetType::KTV, AssetType::APP})
      manager_.SetContentRoute(kind, nullptr);
    manager_.SetOrderingRoute(nullptr);
    AreaOperations areas = manager_.Areas();
    if (areas.ktv == ktv_.get()) areas.ktv = nullptr;
    manager_.SetAreaOperations(areas);
  }
  CallBackMgr::ClearAll();
  UI_SelectPanel::OpenSinger = nullptr;
}

}  // namespace mirel
