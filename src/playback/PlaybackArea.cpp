/*
 * Passes play-address lookups and usage records on to the host bridge of the context, and finds
 * the playback area for a behaviour. An address lookup takes a number, asks the bridge, then has
 * the panel stack watch the request; the answer and the watch share one callback and one flag, so
 * that a lookup that ends unanswered can still be reported. The two finders at the end read the
 * area anew on each call.
 */
#include "playback/PlaybackArea.h"

#include "core/PortalContext.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"

namespace mirel {

std::string BridgePlayHost::GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, int index,
                                        const std::string& videoName, VideoKind kind, VideoUrlCallback done) {
  if (!portal_.host) {
    Log::Error("playback: no host bridge; no address for {} episode {}", fileName, index);
    // The callback runs before this function returns, so the caller has its answer before it has
    // the empty time string.
    if (done) done(std::nullopt);
    return {};
  }
  // The host bridge calls nothing when its lookup fails (it only ends the request), so the
  // request is watched: one that ends unanswered is answered "no address" here, under the same
  // owner rule as an answer, unless a newer lookup replaced it (its own answer counts then).
  const uint64_t request = ++*latest_;
  // Shared with the watch below, which may outlive this call; set by an answer even when there is
  // no callback to run.
  auto answered = std::make_shared<bool>(false);
  auto deliver = std::make_shared<VideoUrlCallback>(std::move(done));
  ReplyHandle handle;
  const std::string asked = portal_.host->GetVideoUrl(
      owner, fileName, index, videoName, kind,
      [answered, deliver](const std::optional<std::string>& address) {
        *answered = true;
        if (*deliver) (*deliver)(address);
      },
      &handle);
  // The watch comes after the request because the call above is given the handle to fill in.
  if (UIManager* stack = portal_.stack) {
    TaskOwnerWeak weak = owner;
    // The epoch is remembered from the time of the request: an owner that is still alive but has
    // moved to another epoch counts as gone.
    const uint64_t epoch = owner ? owner->epoch : 0;
    stack->WatchReply(std::move(handle), answered, nullptr,
                      [latest = latest_, request, weak, epoch, deliver, fileName, index] {
                        // If lookup 1 ends unanswered after lookup 2 was made, the counter holds 2
                        // and lookup 1 stays silent. The counter is held by shared pointer, so it
                        // can be read even after this host is destroyed.
                        if (*latest != request) return;
                        TaskOwnerPtr alive = weak.lock();
                        if (!alive || alive->epoch != epoch || !*deliver) return;
                        Log::Error("playback: the host found no address for {} episode {}", fileName, index);
                        (*deliver)(std::nullopt);
                      });
  }
  return asked;
}

void BridgePlayHost::OnFilmItemClick(const std::string& filmId) {
  if (portal_.host) portal_.host->OnFilmItemClick(filmId);
  else Log::Debug("playback: no host bridge; the choice of the film {} is not reported", filmId);
}

void BridgePlayHost::OnPanelEvent(const std::string& moduleName, const std::string& startTime,
                                  const std::string& remark, UsageAction action) {
  if (portal_.host) portal_.host->OnPanelEvent(moduleName, startTime, remark, action);
  else Log::Error("playback: no host bridge; the {} event of {} is not reported",
                  action == UsageAction::In ? "enter" : "leave", remark);
}

void BridgePlayHost::OnFilmPlayEvent(const std::string& fileName, const std::string& startTime,
                                     const std::string& serial) {
  if (portal_.host) portal_.host->OnFilmPlayEvent(fileName, startTime, serial);
  else Log::Debug("playback: no host bridge; the play record of {} is not reported", fileName);
}

void BridgePlayHost::OnFilmStopEvent(const std::string& startTime, const std::string& fileName,
                                     const std::string& serial, const std::string& schedule) {
  if (portal_.host) portal_.host->OnFilmStopEvent(startTime, fileName, serial, schedule);
  else Log::Debug("playback: no host bridge; the stop record of {} is not reported", fileName);
}

MovieRecords& MovieRecordsOf(const Behaviour& behaviour) {
  // Static, so the reference returned without an area stays valid after the call.
  static ServiceMovieRecords services;  // no state of its own: the services are the portal's
  PlaybackArea* area = PortalOf(behaviour).Area<PlaybackArea>();
  return area ? area->Records() : services;
}

PlayHost* PlayHostOf(const Behaviour& behaviour) {
  PlaybackArea* area = PortalOf(behaviour).Area<PlaybackArea>();
  // Points at the host set now; a pointer kept across SetHost still leads to the earlier one.
  return area ? &area->Host() : nullptr;
}

}  // namespace mirel
