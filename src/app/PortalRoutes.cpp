#include "app/PortalRoutes.h"

#include "apps/AppRoute.h"
#include "core/CallBackMgr.h"
#include "app/PortalFilmAreas.h"
#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "reading/ReadRoute.h"
#include "search/UI_SelectPanel.h"
#include "shell/UIManager.h"

namespace mirel {

PortalRoutes::PortalRoutes(UIManager& manager)
    : manager_(manager),
      filmAreas_(std::make_unique<PortalFilmAreas>(PortalOf(manager.Services()), manager)),
      read_(std::make_unique<ReadRoute>(manager)),
      ktv_(std::make_unique<KtvArea>(PortalOf(manager.Services()))),
      app_(std::make_unique<AppRoute>(manager)) {
  manager.SetContentRoute(AssetType::READ, read_.get());
  manager.SetContentRoute(AssetType::KTV, ktv_->Route(manager));
  PortalOf(manager.Services()).SetArea(ktv_.get());
  AreaOperations areas = manager.Areas();
  areas.ktv = ktv_.get();
  manager.SetAreaOperations(areas);
  manager.SetContentRoute(AssetType::APP, app_.get());
  manager.RegisterRoutingSlots();
  // A singer chosen on the karaoke filter page opens that singer's page.
  UI_SelectPanel::OpenSinger = [ktv = ktv_.get()](const TaskOwnerPtr& owner, const JsonDataDecode::Search_SingerPtr& singer) {
    if (singer && !singer->code.empty()) ktv->ShowSinger(owner, singer->code);
  };
}

PortalRoutes::~PortalRoutes() {
  if (UIManager::Instance == &manager_) {
    for (AssetType kind : {AssetType::READ, AssetType::KTV, AssetType::APP})
      manager_.SetContentRoute(kind, nullptr);
    AreaOperations areas = manager_.Areas();
    if (areas.ktv == ktv_.get()) areas.ktv = nullptr;
    manager_.SetAreaOperations(areas);
  }
  filmAreas_.reset();
  CallBackMgr::ClearAll();
  UI_SelectPanel::OpenSinger = nullptr;
}

}  // namespace mirel
