/*
 * Links fetch the player and web view on each call through a captured reference, so they must be
 * cleared before `media` is destroyed.
 */
#include "app/FilmDetailWiring.h"

#include "film/UI_FilmContentPanel.h"
#include "platform/media/MediaDevices.h"

namespace mirel {

void WireFilmDetail(MediaDevices& media) {
  FilmDetailLinks& links = UI_FilmContentPanel::Links;
  links.player = [&media] { return &media.Player(); };
  links.web = [&media] { return &media.Web(); };
}

void UnwireFilmDetail() { UI_FilmContentPanel::Links = {}; }

}  // namespace mirel
