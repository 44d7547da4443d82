/*
 * Loads app categories, zones and recommendations for the base class, opens one app's detail page
 * and starts apps. The detail page receives a start action that leads back to StartApp here, which
 * passes the app on to the portal's GameManager.
 */
#include "apps/AppsArea.h"

#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "platform/log/Log.h"
#include "services/DataHandler_App.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

AppsArea::AppsArea(PortalContext& portal, UIManager& stack)
    : ListAreaRoute(stack, AssetType::APP, kPageAppList, "应用分类",
                    {.categories =
                         [](const TaskOwnerPtr& owner, KindsCallback done) {
                           return DataHandler_App::GetAssetsType(owner, std::move(done), "1", std::nullopt);
                         },
                     .areas = [](const TaskOwnerPtr& owner, const std::string& id,
                                 MaybeKindsCallback done) { return DataHandler_App::GetAPPArea(owner, id, std::move(done)); },
                     .recommend = [](const TaskOwnerPtr& owner, const std::string& id,
                                     MaybeAssetsCallback done) { return DataHandler_App::GetAPPRecommend(owner, id, std::move(done)); }}),
      portal_(portal) {}

void AppsArea::OpenContent(const std::shared_ptr<BaseAsset>& asset) {
  UIManager* stack = &manager_;
  // The page keeps the start action that captures this pointer, so the area has to outlive the
  // detail pages it opens.
  AppsArea* area = this;
  manager_.TrackOpening(DataHandler_App::GetAPPContent(manager_.RouteOwner(), asset->contentId, [stack, area](const Data_APPPtr& app) {
    if (!app) return;
    UI_BasePanel* page = nullptr;
    auto* detail = stack->PageTarget<AppDetailTarget>(kPageAppDetail, "应用详情", &page);
    if (!detail) return;
    // Init comes first, then the similar apps, then ShowPanel, so the page is already filled when
    // it appears.
    detail->Init(app, [area](const Data_APPPtr& chosen) { area->StartApp(chosen); });
    if (!app->M_Tjw.empty()) detail->SetSimilarity(app->M_Tjw);
    stack->ShowPanel(page);
  }));
}

void AppsArea::StartApp(const std::shared_ptr<Data_APP>& app) {
  if (!app) return;
  // Looked up at each start, so a GameManager set after this area was built is found too.
  if (portal_.game) {
    portal_.game->OnAppButtonClick(*app);
  } else {
    Log::Error("apps: no GameManager to start {}", app->name);
  }
  Log::Info("{}", app->packageName);
}

}  // namespace mirel
