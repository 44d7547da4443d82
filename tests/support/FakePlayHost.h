#pragma once
// A play host whose calls the test answers or records, and a playback area with it set in an
// engine's context (for pages built without the whole portal):
//
//   FakePlayHost host;
//   host.getVideoUrl = [&](auto&&, const std::string& file, int index, auto&&, VideoKind, VideoUrlCallback done) {
//     done("http://127.0.0.1:1/a.mp4");
//     return std::string("2026-01-01 00:00:00");
//   };
//   PlaybackAreaIn area(engine.Services(), host);

#include <functional>
#include <string>

#include "core/PortalContext.h"
#include "playback/PlaybackArea.h"

namespace mirel::testing {

struct FakePlayHost : PlayHost {
  std::function<std::string(const TaskOwnerPtr& owner, const std::string& fileName, int index,
                            const std::string& videoName, VideoKind kind, VideoUrlCallback done)>
      getVideoUrl;
  std::function<void(const std::string&)> filmItemClick;
  std::function<void(const std::string& module, const std::string& startTime, const std::string& remark, UsageAction)>
      panelEvent;
  std::function<void(const std::string& fileName, const std::string& startTime, const std::string& serial)> playEvent;
  std::function<void(const std::string& startTime, const std::string& fileName, const std::string& serial,
                     const std::string& schedule)>
      stopEvent;

  std::string GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, int index,
                          const std::string& videoName, VideoKind kind, VideoUrlCallback done) override {
    return getVideoUrl ? getVideoUrl(owner, fileName, index, videoName, kind, std::move(done)) : std::string();
  }
  void OnFilmItemClick(const std::string& id) override {
    if (filmItemClick) filmItemClick(id);
  }
  void OnPanelEvent(const std::string& m, const std::string& t, const std::string& r, UsageAction a) override {
    if (panelEvent) panelEvent(m, t, r, a);
  }
  void OnFilmPlayEvent(const std::string& f, const std::string& t, const std::string& s) override {
    if (playEvent) playEvent(f, t, s);
  }
  void OnFilmStopEvent(const std::string& t, const std::string& f, const std::string& s, const std::string& p) override {
    if (stopEvent) stopEvent(t, f, s, p);
  }
};

// A playback area on `host`, set in the context of `services` while it lives.
class PlaybackAreaIn {
 public:
  PlaybackAreaIn(EngineServices& services, PlayHost& host) : portal_(PortalOf(services)), area_(portal_) {
    area_.SetHost(&host);
    portal_.SetArea(&area_);
  }
  ~PlaybackAreaIn() {
    if (portal_.Area<PlaybackArea>() == &area_) portal_.SetArea<PlaybackArea>(nullptr);
  }
  PlaybackAreaIn(const PlaybackAreaIn&) = delete;
  PlaybackAreaIn& operator=(const PlaybackAreaIn&) = delete;
  PlaybackArea& Area() { return area_; }

 private:
  PortalContext& portal_;
  PlaybackArea area_;
};

}  // namespace mirel::testing
