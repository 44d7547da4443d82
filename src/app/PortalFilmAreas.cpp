/*
 * Makes the film, playback and home areas, publishes them in the portal context and connects the
 * film area to the stack's routes and operations. The destructor runs that backwards, stack first
 * and context second, before the members are destroyed.
 */
#include "app/PortalFilmAreas.h"

#include "core/PortalContext.h"
#include "film/FilmArea.h"
#include "home/HomeArea.h"
#include "playback/PlaybackArea.h"
#include "shell/UIManager.h"

namespace mirel {

PortalFilmAreas::PortalFilmAreas(PortalContext& portal, UIManager& manager)
    : portal_(portal),
      manager_(manager),
      film_(std::make_unique<FilmArea>(portal, manager)),
      playback_(std::make_unique<PlaybackArea>(portal)),
      home_(std::make_unique<HomeArea>(portal)) {
  portal.SetArea(film_.get());
  portal.SetArea(playback_.get());
  portal.SetArea(home_.get());
  manager.SetContentRoute(AssetType::MOVIE, &film_->Route());
  manager.SetOrderingRoute(&film_->Orderings());
  // Copy, change one field, write back: setting a fresh AreaOperations would drop the fields
  // filled by other owners.
  AreaOperations areas = manager.Areas();
  areas.film = film_.get();
  manager.SetAreaOperations(areas);
}

PortalFilmAreas::~PortalFilmAreas() {
  // The stack may already be gone (the scene ends first); it has left the context then.
  if (portal_.stack == &manager_) {
    // manager_ is a plain reference, so it is used only after the address check against the
    // context has passed.
    if (manager_.Route(AssetType::MOVIE) == &film_->Route()) manager_.SetContentRoute(AssetType::MOVIE, nullptr);
    manager_.SetOrderingRoute(nullptr);
    AreaOperations areas = manager_.Areas();
    if (areas.film == film_.get()) areas.film = nullptr;
    manager_.SetAreaOperations(areas);
  }
  if (portal_.Area<FilmArea>() == film_.get()) portal_.SetArea<FilmArea>(nullptr);
  if (portal_.Area<PlaybackArea>() == playback_.get()) portal_.SetArea<PlaybackArea>(nullptr);
  if (portal_.Area<HomeArea>() == home_.get()) portal_.SetArea<HomeArea>(nullptr);
}

}  // namespace mirel
