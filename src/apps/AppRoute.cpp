/*
 * Opens app pages through the stack: the base class gets three loaders for categories, zones and
 * recommendations, and OpenContent loads one app and shows its detail. Nothing is shown until the
 * app has arrived, and a null app or a missing page ends the opening quietly.
 */
#include "apps/AppRoute.h"

#include "services/DataHandler_App.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

AppRoute::AppRoute(UIManager& manager)
    : ListAreaRoute(manager, AssetType::APP, kPageAppList, "应用分类",
                    {.categories =
                         [](const TaskOwnerPtr& owner, KindsCallback done) {
                           return DataHandler_App::GetAssetsType(owner, std::move(done), "1", std::nullopt);
                         },
                     .areas = [](const TaskOwnerPtr& owner, const std::string& id,
                                 MaybeKindsCallback done) { return DataHandler_App::GetAPPArea(owner, id, std::move(done)); },
                     .recommend = [](const TaskOwnerPtr& owner, const std::string& id,
                                     MaybeAssetsCallback done) { return DataHandler_App::GetAPPRecommend(owner, id, std::move(done)); }}) {}

void AppRoute::OpenContent(const std::shared_ptr<BaseAsset>& asset) {
  // The callback runs later, so it holds the stack and not this route.
  UIManager* manager = &manager_;
  manager_.TrackOpening(DataHandler_App::GetAPPContent(manager_.RouteOwner(), asset->contentId, [manager](const Data_APPPtr& app) {
    if (!app) return;
    UI_BasePanel* page = nullptr;
    auto* detail = manager->PageTarget<AppDetailTarget>(kPageAppDetail, "应用详情", &page);
    if (!detail) return;
    detail->Init(app, [manager](const Data_APPPtr& chosen) { manager->StartApp(chosen); });
    // The page is filled before it is shown. Without similar apps, SetSimilarity is not called at
    // all.
    if (!app->M_Tjw.empty()) detail->SetSimilarity(app->M_Tjw);
    manager->ShowPanel(page);
  }));
}

}  // namespace mirel
