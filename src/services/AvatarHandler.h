#pragma once
// The user's avatar: asks the content server where the avatar package lies (a form post without
// fields; the HTTP client adds the user's token) and hands that address to
// DownloadAvatar::INS, which downloads and opens it.
//
//   AvatarHandler::GetAvatarInfo([](Node* model) { GameManager::Instance->SetAvatar(model); });
//
// Also the central object's avatar request: GameManagerHooks::RequestAvatar may call
// GetAvatarInfo directly.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mirel {

class Node;

class AvatarHandler {
 public:
  static inline const std::string URL_GetAvatarInfo = "/api/portal/v1/member/getMyVirtualInfo";

  static void GetAvatarInfo(std::function<void(Node*)> callback);

  // The package address of a reply (relative addresses under the service head); absent (logged)
  // when the reply is a refusal or names none.
  static std::optional<std::string> DecodeSourceUrl(std::string_view reply);
};

}  // namespace mirel
