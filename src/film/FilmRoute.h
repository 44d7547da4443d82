#pragma once
// The routing of films: the film area (its category list page, kPageFilmList), a film category
// (its zones and recommendations) and one film (its detail chain, then the stack's
// CallBack_FilmContent: the detail page, or the movie screen for a web-page film).

#include "shell/ListAreaRoute.h"

namespace mirel {

class FilmRoute : public ListAreaRoute {
 public:
  explicit FilmRoute(UIManager& manager);
  void OpenContent(const std::shared_ptr<BaseAsset>& asset) override;
};

}  // namespace mirel
