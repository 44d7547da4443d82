#include "app/PortalRoutes.h"

#include "core/CallBackMgr.h"
#include "film/FilmOrderingRoute.h"
#include "film/FilmRoute.h"
#include "ktv/KtvRoute.h"
#include "shell/UIManager.h"

namespace mirel {

PortalRoutes::PortalRoutes(UIManager& manager)
    : manager_(&manager),
      film_(std::make_unique<FilmRoute>(manager)),
      ktv_(std::make_unique<KtvRoute>(manager)),
      orderings_(std::make_unique<FilmOrderingRoute>(manager)) {
  manager.SetContentRoute(AssetType::MOVIE, film_.get());
  manager.SetContentRoute(AssetType::KTV, ktv_.get());
  manager.SetOrderingRoute(orderings_.get());
  manager.RegisterRoutingSlots();
}

PortalRoutes::~PortalRoutes() {
  if (UIManager* manager = manager_.Get(); manager && !manager->IsDestroyed()) {
    for (AssetType kind : {AssetType::MOVIE, AssetType::KTV})
      manager->SetContentRoute(kind, nullptr);
    manager->SetOrderingRoute(nullptr);
  }
  CallBackMgr::ClearAll();
}

}  // namespace mirel
