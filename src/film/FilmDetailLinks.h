#pragma once
// What the film detail page reaches outside itself besides the context, kept on the film area
// (FilmArea::detail). Empty members take the portal's own: the context's shared player and web
// view (PortalContext::media), the device's resume points (UserRecordCtrl), the favourites
// service (Datahandler_Collect) and a GET through the context's HTTP client for the web check.
// Tests set the members they replace.

#include <functional>
#include <optional>
#include <string>

#include "core/ReplyHandle.h"
#include "platform/time/TaskOwner.h"

namespace mirel {

class VideoPlayer;
class WebView;

// A film's resume point on this device: the episode position (from 0) and the played fraction
// as the stored text.
struct FilmResumePoint {
  int contentIndex = 0;
  std::string process;
};

using CollectResultEvent = std::function<void(bool result, const std::string& info)>;

struct FilmDetailLinks {
  std::function<VideoPlayer*()> player;
  std::function<WebView*()> web;
  std::function<std::optional<FilmResumePoint>(const std::string& recordId)> localRecord;
  std::function<ReplyHandle(const TaskOwnerPtr& owner, const std::string& recordId, CollectResultEvent done)>
      addCollect, delCollect;
  // Whether the web player page of a web-hosted film answers: `done(false)` when it cannot be
  // reached or answers with an error.
  std::function<ReplyHandle(const TaskOwnerPtr& owner, const std::string& url, std::function<void(bool)> done)>
      checkWebPage;
};

}  // namespace mirel
