#pragma once
// The member requests of the content server: the SMS login code, the signed server login (which
// yields the access token and the user) and the user record of a stored token. Every address is
// ProjectConfig::ServiceHead() + the path below; requests go through HttpUtility::Instance.
//
//   LoginHandler::GetLoginCode(tel, [](bool sent) { ... });
//   LoginHandler::Login(tel, code, [](const LoginResult& r) { GameManager::Instance->DecodeLoginResult(r); });
//   LoginHandler::Login(hostUser, std::nullopt, ...);   // the host's login: no code member
//
// A request that fails (no connection, an HTTP error) or a reply that does not decode calls no
// callback; the failure is logged once. The login also takes a `noAnswer` action for that case,
// so the host's login can be sent again once the server answers. A login refused as a repeat
// ("重复的请求": another login was signed with the same time stamp, e.g. two portals of one user
// in the same millisecond) is sent once more, signed afresh with a later time stamp. A login
// whose token holds a control character (a line break would forge the headers of every later
// request) is refused. The client credential, the default nickname and the
// default user picture are settings; the credential never reaches the log, and neither does a
// token or an SMS code.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/LoginResult.h"
#include "core/ReplyHandle.h"

namespace mirel {

class LoginHandler {
 public:
  using LoginCallback = std::function<void(const LoginResult&)>;

  // ---- paths --------------------------------------------------------------------------------
  static inline const std::string URL_SendLoginMsg = "/web-member/sendLoginMsg";
  static inline const std::string URL_Login = "/auth/open/login";
  static inline const std::string URL_GetMemberInfoByToken = "/web-member/getMemberInfoByToken";
  // The member of the login body under which a typed SMS code travels.
  static inline const std::string SmsCodeMember = "smsCode";

  // ---- settings (defaults match the reference content server) --------------------------------
  static inline std::string clientId = "mirel-portal";
  static inline std::string clientSecret = "mirel-portal-secret";
  static inline std::string defaultNickname = "mirel";
  // M_Icon of every user record; relative addresses are taken under the service head.
  static inline std::string defaultUserPicture = "/files/avatars/user.png";

  // Every request is sent for an owner; its callback runs only while the owner lives and has not
  // been disabled since (see core/ReplyHandle.h).
  // Asks the server to send an SMS code to `tel`; true when it did.
  static ReplyHandle GetLoginCode(const TaskOwnerPtr& owner, const std::string& tel, std::function<void(bool)> callback);
  // The signed server login; `code` is the typed SMS code, absent for the host's login.
  // `noAnswer` (when given) runs instead when the request failed or its reply did not decode.
  static ReplyHandle Login(const TaskOwnerPtr& owner, const std::string& tel, const std::optional<std::string>& code,
                           LoginCallback callback, std::function<void()> noAnswer = {});
  // The user record of a stored token.
  static ReplyHandle GetUserInfo(const TaskOwnerPtr& owner, const std::string& token, LoginCallback callback);

  // The host bridge's login (SDKManagerHooks::serverLogin): Login with no code.
  static ReplyHandle ServerLogin(const TaskOwnerPtr& owner, const std::string& phone, LoginCallback done);

  // The server's text of a login refused as a repeat of an earlier signed login.
  static inline const std::string kRepeatRefusal = "重复的请求";
  // The text a refused login shows when the server's token is unusable.
  static inline const std::string kBadTokenText = "登录失败：服务器返回的登录凭证无效";

  // ---- the pieces, for the requests above and their tests ------------------------------------
  // The unsigned login body: phone, name, channel, region, sex and, when given, the code.
  static std::string LoginBody(const std::string& tel, const std::optional<std::string>& code);
  // "Basic " + Base64(clientId ":" clientSecret).
  static std::string BasicAuthorization();
  static std::string Base64(std::string_view bytes);
  // The default user picture as an address (relative ones under the service head).
  static std::string DefaultUserPicture();
  // Decoders of the three replies; absent when the reply does not decode (no callback then).
  static std::optional<bool> DecodeLoginCode(std::string_view reply);
  static std::optional<LoginResult> DecodeLogin(std::string_view reply);
  static std::optional<LoginResult> DecodeUserInfo(std::string_view reply, const std::string& token);
  // Whether a token can travel in a header: not empty, no control character (CR, LF, NUL...).
  static bool IsUsableToken(std::string_view token);

 private:
  static ReplyHandle SendLogin(const TaskOwnerPtr& owner, const std::string& tel, const std::optional<std::string>& code,
                               LoginCallback callback, std::function<void()> noAnswer,
                               std::optional<std::string> refusedStamp);
};

}  // namespace mirel
