/*
 * Connects the karaoke requests of DataHandler_Ktv to the general list-area route. The constructor
 * hands over the requests for categories, areas and recommendations, while OpenContent fetches one
 * song and passes the reply to the stack's OnKtvIconClick.
 */
#include "ktv/KtvRoute.h"

#include "services/ktv/DataHandler_Ktv.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

KtvRoute::KtvRoute(UIManager& manager)
    : ListAreaRoute(manager, AssetType::KTV, kPageKtvList, "K歌",
                    {.categories =
                         [](const TaskOwnerPtr& owner, KindsCallback done) {
                           return DataHandler_Ktv::GetAssetsType(owner, std::move(done), "1", std::nullopt);
                         },
                     .areas = [](const TaskOwnerPtr& owner, const std::string& id,
                                 MaybeKindsCallback done) { return DataHandler_Ktv::GetKtvArea(owner, id, std::move(done)); },
                     .recommend = [](const TaskOwnerPtr& owner, const std::string& id,
                                     MaybeAssetsCallback done) { return DataHandler_Ktv::GetKtvRecommend(owner, id, std::move(done)); },
                     .withoutTargetId = true}) {}

void KtvRoute::OpenContent(const std::shared_ptr<BaseAsset>& asset) {
  // The callback captures the manager rather than this route, so it is the manager that must still
  // exist when the reply arrives. The request is made for RouteOwner().
  UIManager* manager = &manager_;
  manager_.TrackOpening(DataHandler_Ktv::GetKtvContent(manager_.RouteOwner(), asset->contentId,
                                 [manager](const Data_KtvPtr& song) { manager->OnKtvIconClick(song); }));
}

}  // namespace mirel
