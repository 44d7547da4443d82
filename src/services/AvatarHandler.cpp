/*
 * Chains two asynchronous steps, the address request and the package download. GetAvatarInfo sends
 * the post, and its reply handler passes the text through DecodeSourceUrl and then starts the
 * download through DownloadAvatar::INS. When a step fails, the chain ends there and the callback
 * is not called from here.
 */
#include "services/AvatarHandler.h"

#include <utility>

#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "platform/json/JsonDocument.h"
#include "platform/log/Log.h"
#include "platform/log/SecretMask.h"
#include "services/DownloadAvatar.h"

namespace mirel {

std::optional<std::string> AvatarHandler::DecodeSourceUrl(std::string_view reply) {
  const JsonDocument doc = JsonDocument::Parse(reply);
  if (!doc.Ok()) {
    Log::Error("AvatarHandler: the avatar reply is not JSON: {}", doc.Error());
    return std::nullopt;
  }
  const JsonValue root = doc.Root();
  // Only the exact text "0" lets the reply through; the server's "msg" is used for nothing but the
  // log.
  if (root["code"].ToText() != "0") {
    Log::Error("AvatarHandler: the avatar request was refused (code \"{}\"): {}", root["code"].ToText(),
               root["msg"].ToText());
    return std::nullopt;
  }
  std::string url = root["data"]["sourceUrl"].ToText();
  Log::Debug("AvatarHandler: sourceUrl {}", HttpUtility::LoggableUrl(url));
  if (url.empty()) {
    Log::Error("AvatarHandler: the avatar reply names no data.sourceUrl");
    return std::nullopt;
  }
  // front() needs the empty check above. "/pkg/a.zip" gains the service head, while an address
  // starting with any other character is returned unchanged.
  if (url.front() == '/') url = ProjectConfig::ServiceHead() + url;
  return url;
}

ReplyHandle AvatarHandler::GetAvatarInfo(const TaskOwnerPtr& owner, std::function<void(Node*)> callback) {
  HttpUtility* http = HttpUtility::Instance;
  if (!http) {
    Log::Error("AvatarHandler: no HTTP client for the avatar request; nothing sent");
    return {};
  }
  // The handler keeps only a weak reference, so it does not itself prolong the owner's life while
  // the reply is pending.
  return http->PostForm(owner, ProjectConfig::ServiceHead() + URL_GetAvatarInfo, {},
                        [owner = TaskOwnerWeak(owner), callback = std::move(callback)](const std::string& reply) {
                          Log::Debug("AvatarHandler: avatar reply {}", MaskSecrets(reply, HttpUtility::SecretWords()));
                          auto url = DecodeSourceUrl(reply);
                          if (!url) return;
                          // Checked when the reply arrives, not when the request is sent, because
                          // the object may come or go in between.
                          if (!DownloadAvatar::INS) {
                            Log::Error("AvatarHandler: no DownloadAvatar object to fetch the avatar");
                            return;
                          }
                          if (TaskOwnerPtr alive = owner.lock()) DownloadAvatar::INS->DownloadAvatar_(alive, *url, callback);
                        });
}

}  // namespace mirel
