#pragma once
// The routing of films: the film area (its category list page, kPageFilmList), a film category
// (its zones and recommendations) and one film (its detail chain, then the stack's
// film operations' CallBack_FilmContent: the detail page, or the movie screen for a web-page
// film). Owned by the film area.

#include "shell/ListAreaRoute.h"

namespace mirel {

class FilmOperations;

class FilmRoute : public ListAreaRoute {
 public:
  FilmRoute(UIManager& manager, FilmOperations& film);
  void OpenContent(const std::shared_ptr<BaseAsset>& asset) override;

 private:
  FilmOperations& film_;
};

}  // namespace mirel
