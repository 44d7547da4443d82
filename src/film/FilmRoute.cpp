#include "film/FilmRoute.h"

#include "services/DataHandler_Film.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

FilmRoute::FilmRoute(UIManager& manager)
    : ListAreaRoute(manager, AssetType::MOVIE, kPageFilmList, "影视分类",
                    {.categories =
                         [](const TaskOwnerPtr& owner, KindsCallback done) {
                           return DataHandler_Film::GetAssetsType(owner, std::move(done), "1", std::nullopt);
                         },
                     .areas = [](const TaskOwnerPtr& owner, const std::string& id,
                                 MaybeKindsCallback done) { return DataHandler_Film::GetFilmArea(owner, id, std::move(done)); },
                     .recommend = [](const TaskOwnerPtr& owner, const std::string& id,
                                     MaybeAssetsCallback done) { return DataHandler_Film::GetFilmRecommend(owner, id, std::move(done)); }}) {}

void FilmRoute::OpenContent(const std::shared_ptr<BaseAsset>& asset) {
  UIManager* manager = &manager_;
  manager_.TrackOpening(DataHandler_Film::GetTeleplayInfoById(manager_.RouteOwner(), asset->contentId,
                                        [manager](const Data_FilmPtr& film) { manager->CallBack_FilmContent(film); }));
}

}  // namespace mirel
