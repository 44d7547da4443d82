/*
 * Makes the film areas and then the karaoke area, and registers the routing slots last, once the
 * routes and operations are set. The destructor reaches the stack through a weak handle and skips
 * it when it has gone.
 */
#include "app/PortalRoutes.h"

#include "core/CallBackMgr.h"
#include "app/PortalFilmAreas.h"
#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "shell/UIManager.h"

namespace mirel {

PortalRoutes::PortalRoutes(UIManager& manager)
    : manager_(&manager),
      filmAreas_(std::make_unique<PortalFilmAreas>(PortalOf(manager.Services()), manager)),
      ktv_(std::make_unique<KtvArea>(PortalOf(manager.Services()))) {
  manager.SetContentRoute(AssetType::KTV, ktv_->Route(manager));
  PortalOf(manager.Services()).SetArea(ktv_.get());
  AreaOperations areas = manager.Areas();  // the other areas' operations stay
  areas.ktv = ktv_.get();
  manager.SetAreaOperations(areas);
  manager.RegisterRoutingSlots();
}

PortalRoutes::~PortalRoutes() {
  if (UIManager* manager = manager_.Get(); manager && !manager->IsDestroyed()) {
    manager->SetContentRoute(AssetType::KTV, nullptr);
    AreaOperations areas = manager->Areas();
    if (areas.ktv == ktv_.get()) areas.ktv = nullptr;
    manager->SetAreaOperations(areas);
  }
  // Reset by hand so the film areas leave before the slots are cleared; member order alone would
  // destroy ktv_ first.
  filmAreas_.reset();
  CallBackMgr::ClearAll();
}

}  // namespace mirel
