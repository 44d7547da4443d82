/*
 * Connects the fiction kind to the shared list route: the constructor supplies the three requests
 * for categories, zones and recommendations, and opening one title fetches its full record before
 * any page is made. A missing record, or a page that cannot be provided, ends the opening with
 * nothing pushed. Otherwise the detail page is filled first, pushed second, and only then is the
 * delayed detail broadcast scheduled.
 */
#include "reading/ReadRoute.h"

#include "services/DataHandler_Read.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

ReadRoute::ReadRoute(UIManager& manager)
    : ListAreaRoute(manager, AssetType::READ, kPageReadList, "阅读分类",
                    {.categories =
                         [](const TaskOwnerPtr& owner, KindsCallback done) {
                           return DataHandler_Read::GetAssetsType(owner, std::move(done), "1", std::nullopt);
                         },
                     .areas = [](const TaskOwnerPtr& owner, const std::string& id,
                                 MaybeKindsCallback done) { return DataHandler_Read::GetReadArea(owner, id, std::move(done)); },
                     .recommend = [](const TaskOwnerPtr& owner, const std::string& id,
                                     MaybeAssetsCallback done) { return DataHandler_Read::GetReadRecommend(owner, id, std::move(done)); }}) {}

void ReadRoute::OpenContent(const std::shared_ptr<BaseAsset>& asset) {
  // The answer arrives later, so the callback holds the manager's pointer and needs nothing from
  // this route object.
  UIManager* manager = &manager_;
  manager_.TrackOpening(DataHandler_Read::GetReadInfo(manager_.RouteOwner(), asset->contentId, [manager](const Data_ReadPtr& fiction) {
    if (!fiction) return;
    UI_BasePanel* page = nullptr;
    auto* detail = manager->PageTarget<ReadDetailTarget>(kPageReadDetail, "小说详情", &page);
    if (!detail) return;
    detail->Init(fiction, 1);
    if (!fiction->M_Tjw.empty()) detail->SetSimilarity(fiction->M_Tjw);
    manager->ShowPanel(page);
    manager->SendAssetDetailsLater(AssetType::READ, page);
  }));
}

}  // namespace mirel
