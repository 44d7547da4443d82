#include "app/PortalRoutes.h"

#include "core/CallBackMgr.h"
#include "app/PortalFilmAreas.h"
#include "core/PortalContext.h"
#include "ktv/KtvRoute.h"
#include "shell/UIManager.h"

namespace mirel {

PortalRoutes::PortalRoutes(UIManager& manager)
    : manager_(&manager),
      filmAreas_(std::make_unique<PortalFilmAreas>(PortalOf(manager.Services()), manager)),
      ktv_(std::make_unique<KtvRoute>(manager)) {
  manager.SetContentRoute(AssetType::KTV, ktv_.get());
  manager.RegisterRoutingSlots();
}

PortalRoutes::~PortalRoutes() {
  if (UIManager* manager = manager_.Get(); manager && !manager->IsDestroyed())
    manager->SetContentRoute(AssetType::KTV, nullptr);
  filmAreas_.reset();
  CallBackMgr::ClearAll();
}

}  // namespace mirel
