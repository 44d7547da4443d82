/*
 * Gives the general list routing its film requests and opens single films. ListAreaRoute receives
 * one function each for categories, zones and recommendations; OpenContent requests one film and
 * passes the answer to CallBack_FilmContent, which chooses the page.
 */
#include "film/FilmRoute.h"

#include "services/DataHandler_Film.h"
#include "shell/AreaOperations.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

// The three functions capture nothing, so the base can take them before film_ is set.
FilmRoute::FilmRoute(UIManager& manager, FilmOperations& film)
    : ListAreaRoute(manager, AssetType::MOVIE, kPageFilmList, "影视分类",
                    {.categories =
                         [](const TaskOwnerPtr& owner, KindsCallback done) {
                           return DataHandler_Film::GetAssetsType(owner, std::move(done), "1", std::nullopt);
                         },
                     .areas = [](const TaskOwnerPtr& owner, const std::string& id,
                                 MaybeKindsCallback done) { return DataHandler_Film::GetFilmArea(owner, id, std::move(done)); },
                     .recommend = [](const TaskOwnerPtr& owner, const std::string& id,
                                     MaybeAssetsCallback done) { return DataHandler_Film::GetFilmRecommend(owner, id, std::move(done)); }}),
      film_(film) {}

// `asset` must not be null, and this route must still exist when the reply runs, as the callback
// reads film_.
void FilmRoute::OpenContent(const std::shared_ptr<BaseAsset>& asset) {
  // Sent for the stack's route owner: a reply after "return" or "home" opens nothing.
  manager_.TrackOpening(DataHandler_Film::GetTeleplayInfoById(
      manager_.RouteOwner(), asset->contentId, [this](const Data_FilmPtr& film) { film_.CallBack_FilmContent(film); }));
}

}  // namespace mirel
