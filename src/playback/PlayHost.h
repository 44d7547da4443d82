#pragma once
// What the film pages and the movie screen ask of the host: the playable address of an episode
// (the one way it is asked, by the detail page's preview and by the movie screen) and the usage
// records of films and pages. The portal's is BridgePlayHost, on the host bridge of the moment
// (PortalContext::host); tests set their own on the playback area:
//
//   if (PlayHost* host = PlayHostOf(*this)) host->GetVideoUrl(Owner(), film->Id, 0, film->Name, kind, done);

#include <cstdint>
#include <memory>
#include <string>

#include "core/SDKManager.h"

namespace mirel {

class Behaviour;
class PortalContext;

class PlayHost {
 public:
  virtual ~PlayHost() = default;
  // Asks for the playable address of episode `index` (from 0) of `fileName`; `done` gets it
  // (empty or absent when the lookup failed) while `owner` lives. Returns the local time of the
  // request ("yyyy-MM-dd HH:mm:ss"), "" when nothing was asked.
  virtual std::string GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, int index,
                                  const std::string& videoName, VideoKind kind, VideoUrlCallback done) = 0;
  virtual void OnFilmItemClick(const std::string& filmId) = 0;
  virtual void OnPanelEvent(const std::string& moduleName, const std::string& startTime, const std::string& remark,
                            UsageAction action) = 0;
  virtual void OnFilmPlayEvent(const std::string& fileName, const std::string& startTime,
                               const std::string& serial) = 0;
  virtual void OnFilmStopEvent(const std::string& startTime, const std::string& fileName, const std::string& serial,
                               const std::string& schedule) = 0;
};

// The host bridge set in the context at the moment of each call; without one, an address
// lookup answers "no address" at once and the usage records are logged as lost. A lookup the
// bridge ends without an answer (the host failed) is answered "no address" too, within a few
// frames (watched on the stack of the context), unless a newer lookup replaced it.
class BridgePlayHost : public PlayHost {
 public:
  explicit BridgePlayHost(PortalContext& portal) : portal_(portal) {}
  std::string GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, int index,
                          const std::string& videoName, VideoKind kind, VideoUrlCallback done) override;
  void OnFilmItemClick(const std::string& filmId) override;
  void OnPanelEvent(const std::string& moduleName, const std::string& startTime, const std::string& remark,
                    UsageAction action) override;
  void OnFilmPlayEvent(const std::string& fileName, const std::string& startTime, const std::string& serial) override;
  void OnFilmStopEvent(const std::string& startTime, const std::string& fileName, const std::string& serial,
                       const std::string& schedule) override;

 private:
  PortalContext& portal_;
  std::shared_ptr<uint64_t> latest_ = std::make_shared<uint64_t>(0);  // the last lookup's number
};

// The play host of the playback area on the behaviour's scene; null (logged by the caller) when
// no playback area is set.
PlayHost* PlayHostOf(const Behaviour& behaviour);

}  // namespace mirel
