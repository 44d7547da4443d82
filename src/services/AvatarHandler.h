#pragma once
// The user's avatar: asks the content server where the avatar package lies (a form post without
// fields; the HTTP client adds the user's token) and hands that address to
// DownloadAvatar::INS, which downloads and opens it.
//
//   AvatarHandler::GetAvatarInfo(owner, [](Node* model) { GameManager::Instance->SetAvatar(model); });
//
// The download is made for the same owner: once the owner is gone (or disabled), nothing is
// handed over.
//
// Also the central object's avatar request: GameManagerHooks::RequestAvatar may call
// GetAvatarInfo directly.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ReplyHandle.h"

namespace mirel {

class Node;

class AvatarHandler {
 public:
  static inline const std::string URL_GetAvatarInfo = "/api/portal/v1/member/getMyVirtualInfo";

  // The handle of the address request (the download that follows has its own owner check).
  static ReplyHandle GetAvatarInfo(const TaskOwnerPtr& owner, std::function<void(Node*)> callback);

  // The package address of a reply (relative addresses under the service head); absent (logged)
  // when the reply is a refusal or names none.
  static std::optional<std::string> DecodeSourceUrl(std::string_view reply);
};

}  // namespace mirel
