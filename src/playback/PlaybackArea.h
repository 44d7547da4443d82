#pragma once
// The playback area, the front door of src/playback: what the movie screen and the film
// detail's preview share besides the one player of the context (PortalContext::media), that
// is the host they ask for play addresses and tell what was played, and the movie screen's
// records and favourites (MovieRecords). The movie screen itself is
// opened by the film area's operations (FilmArea: an episode, full screen, a web page, the
// host's address), as every way onto it starts from a film.
//
//   PlaybackArea playback(portal);
//   portal.SetArea(&playback);
//   playback.SetHost(&recordingHost);  // tests: what the host is asked, answered by the test

#include "playback/MovieRecords.h"
#include "playback/PlayHost.h"

namespace mirel {

class PortalContext;

class PlaybackArea {
 public:
  explicit PlaybackArea(PortalContext& portal) : portal_(portal), bridge_(portal) {}
  PlaybackArea(const PlaybackArea&) = delete;
  PlaybackArea& operator=(const PlaybackArea&) = delete;

  PortalContext& Portal() const { return portal_; }
  // The host of the film pages (the host bridge unless one was set; null restores it).
  PlayHost& Host() { return *host_; }
  void SetHost(PlayHost* host) { host_ = host ? host : &bridge_; }
  // The movie screen's records and favourites (the portal's services unless set; null restores
  // them).
  MovieRecords& Records() { return *records_; }
  void SetRecords(MovieRecords* records) { records_ = records ? records : &services_; }

 private:
  PortalContext& portal_;
  BridgePlayHost bridge_;
  PlayHost* host_ = &bridge_;
  ServiceMovieRecords services_;
  MovieRecords* records_ = &services_;
};

// The records of the playback area on the behaviour's scene; the portal's services when no
// playback area is set.
MovieRecords& MovieRecordsOf(const Behaviour& behaviour);

}  // namespace mirel
