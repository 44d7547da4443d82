#pragma once
// Points the film detail page at the portal's shared player and web view, the favourites
// service, the local resume points and routing's full-screen hand-over (UI_FilmContentPanel::Links),
// and takes the links away again when the main stage ends.

namespace mirel {

class MediaDevices;

void WireFilmDetail(MediaDevices& media);
void UnwireFilmDetail();

}  // namespace mirel
