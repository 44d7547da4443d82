#pragma once
// The film, playback and home areas of the portal, made together and set in the context and on
// the stack: the film area's routes for films and the list orderings, its operations for the
// stack's film names, and the three areas in the context for their pages. Unset again (where
// they are still the ones set) when this object ends.
//
//   PortalFilmAreas areas(PortalOf(engine.Services()), manager);

#include <memory>

namespace mirel {

class FilmArea;
class HomeArea;
class PlaybackArea;
class PortalContext;
class UIManager;

class PortalFilmAreas {
 public:
  PortalFilmAreas(PortalContext& portal, UIManager& manager);
  ~PortalFilmAreas();
  PortalFilmAreas(const PortalFilmAreas&) = delete;
  PortalFilmAreas& operator=(const PortalFilmAreas&) = delete;

  FilmArea& Film() { return *film_; }
  PlaybackArea& Playback() { return *playback_; }
  HomeArea& Home() { return *home_; }

 private:
  PortalContext& portal_;
  UIManager& manager_;
  std::unique_ptr<FilmArea> film_;
  std::unique_ptr<PlaybackArea> playback_;
  std::unique_ptr<HomeArea> home_;
};

}  // namespace mirel
