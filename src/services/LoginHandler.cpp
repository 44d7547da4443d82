#include "services/LoginHandler.h"

#include <algorithm>
#include <utility>

#include "core/ExceptionCenter.h"
#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "platform/crypto/Base64.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "platform/log/SecretMask.h"
#include "services/SignHandler.h"

namespace mirel {
namespace {

// Replies and bodies as logged: tokens, codes, credentials, the app id and the signature masked.
const std::vector<std::string>& LoggedSecretWords() {
  // Built once, on the first call, from a copy of the shared list, so the three words added here
  // do not reach other users of HttpUtility::SecretWords().
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w = HttpUtility::SecretWords();
    w.push_back("smsCode");
    w.push_back("sign");
    w.push_back("appId");
    return w;
  }();
  return words;
}

std::string Masked(std::string_view body) { return MaskSecrets(body, LoggedSecretWords()); }

// The signed body as logged: its inner JSON text masked as well (it carries the SMS code, and
// the phone number, shown by its last four digits).
std::string LoggableSignedBody(const std::string& signedBody, const std::string& inner) {
  JsonWriter body = JsonWriter::parse(signedBody, nullptr, false);
  // Text that does not parse to an object has no member to replace, so it is masked as a whole.
  if (!body.is_object()) return Masked(signedBody);
  // The inner JSON sits in the body as one string, so it is masked on its own and put back before
  // the outer pass. This changes a parsed copy; the text that is sent stays as it was.
  body["paramJsonStr"] = MaskIdentityMembers(Masked(inner), {"phone"});
  return Masked(ToCompactString(body));
}

HttpUtility* Client(std::string_view what) {
  // The callers answer a null client with an empty handle, and their callback is not called.
  if (!HttpUtility::Instance) Log::Error("LoginHandler: no HTTP client for {}; nothing sent", what);
  return HttpUtility::Instance;
}

// Parses a member reply; logs and answers false when it is not a JSON object.
bool ParseReply(const JsonDocument& doc, std::string_view what) {
  if (!doc.Ok()) {
    Log::Error("LoginHandler: the {} reply is not JSON: {}", what, doc.Error());
    return false;
  }
  if (!doc.Root().IsObject()) {
    Log::Error("LoginHandler: the {} reply is not a JSON object", what);
    return false;
  }
  return true;
}

// The failure text of a refusal; absent (logged) when the member is missing.
std::optional<std::string> FailureText(JsonValue root, std::string_view member, std::string_view what) {
  // A null member counts as missing. An empty text does not: it is passed on as the refusal's
  // text.
  JsonValue text = root[member];
  if (text.IsAbsent() || text.IsNull()) {
    Log::Error("LoginHandler: the {} reply is a refusal (code \"{}\") without \"{}\"", what, root["code"].ToText(),
               member);
    return std::nullopt;
  }
  ExceptionCenter::Log(text.ToText());
  return text.ToText();
}

}  // namespace

std::string LoginHandler::Base64(std::string_view bytes) { return Base64Encode(bytes); }

// The HTTP Basic scheme: id and secret joined by a colon, then Base64 over the whole.
std::string LoginHandler::BasicAuthorization() { return "Basic " + Base64(clientId + ":" + clientSecret); }

std::string LoginHandler::DefaultUserPicture() {
  // A leading "/" marks a path on our own service, which gets the service head in front; other
  // values, the empty one included, are returned unchanged.
  if (!defaultUserPicture.empty() && defaultUserPicture.front() == '/') {
    return ProjectConfig::ServiceHead() + defaultUserPicture;
  }
  return defaultUserPicture;
}

std::string LoginHandler::LoginBody(const std::string& tel, const std::optional<std::string>& code) {
  JsonWriter body;
  body["phone"] = tel;
  body["name"] = defaultNickname;
  body["channel"] = "1";
  body["region"] = "cn";
  body["sex"] = "1";
  // Without a code the member is left out altogether; an empty code is still written, as an empty
  // string.
  if (code) body[SmsCodeMember] = *code;
  return ToCompactString(body);
}

// ---- decoders ---------------------------------------------------------------------------------

std::optional<bool> LoginHandler::DecodeLoginCode(std::string_view reply) {
  const JsonDocument doc = JsonDocument::Parse(reply);
  if (!ParseReply(doc, "SMS code")) return std::nullopt;
  const JsonValue root = doc.Root();
  // Three outcomes: true for code "1", false for a refusal with its message, nullopt for a reply
  // that is neither. The success code is not the same for all replies: the login uses "0".
  if (root["code"].ToText() == "1") return true;
  if (!FailureText(root, "message", "SMS code")) return std::nullopt;
  return false;
}

std::optional<LoginResult> LoginHandler::DecodeLogin(std::string_view reply) {
  const JsonDocument doc = JsonDocument::Parse(reply);
  if (!ParseReply(doc, "login")) return std::nullopt;
  const JsonValue root = doc.Root();
  LoginResult result;
  if (root["code"].ToText() == "0") {
    const JsonValue data = root["data"];
    const JsonValue user = data["user_info"];
    if (!user.IsObject()) {
      // A success without the user would log in nobody; it is refused like one without a token.
      Log::Error("LoginHandler: the login reply reports success without data.user_info");
      return std::nullopt;
    }
    result.result = true;
    result.user.M_Id = user["id"].ToText();
    result.user.M_Name = user["username"].ToText();
    result.user.M_Tel = user["nickName"].ToText();
    result.user.M_Icon = DefaultUserPicture();
    result.user.M_Token = data["access_token"].ToText();
    if (result.user.M_Token.empty()) {
      Log::Error("LoginHandler: the login reply reports success without data.access_token");
      return std::nullopt;
    }
    if (!IsUsableToken(result.user.M_Token)) {
      // Stored, it would break every signed-in request until the next login: refused here.
      Log::Error("LoginHandler: the login reply's access token holds a control character; the login is refused");
      LoginResult refused;
      refused.info = kBadTokenText;
      return refused;
    }
    return result;
  }
  auto text = FailureText(root, "msg", "login");
  if (!text) return std::nullopt;
  result.info = *text;
  return result;
}

bool LoginHandler::IsUsableToken(std::string_view token) {
  if (token.empty()) return false;
  return std::none_of(token.begin(), token.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// `token` is the one the request was made with. It is copied into the user, because this decoder
// does not read a token from the reply.
std::optional<LoginResult> LoginHandler::DecodeUserInfo(std::string_view reply, const std::string& token) {
  const JsonDocument doc = JsonDocument::Parse(reply);
  if (!ParseReply(doc, "user record")) return std::nullopt;
  const JsonValue root = doc.Root();
  LoginResult result;
  if (root["code"].ToText() != "1") {
    auto text = FailureText(root, "message", "user record");
    if (!text) return std::nullopt;
    result.info = *text;
    return result;
  }
  const JsonValue data = root["data"];
  result.result = true;
  result.user.M_Id = data["id"].ToText();
  result.user.M_Name = data["name"].ToText();
  result.user.M_Tel = data["phone"].ToText();
  result.user.M_Icon = DefaultUserPicture();
  result.user.M_Token = token;
  return result;
}

// ---- requests ---------------------------------------------------------------------------------

ReplyHandle LoginHandler::GetLoginCode(const TaskOwnerPtr& owner, const std::string& tel,
                                      std::function<void(bool)> callback) {
  HttpUtility* http = Client("the SMS code");
  if (!http) return {};
  JsonWriter body;
  body["phone"] = tel;
  // Posted unsigned and without an authorization value. The lambda holds just the callback, so no
  // LoginHandler object has to live until the reply.
  return http->PostJson(owner, ProjectConfig::ServiceHead() + URL_SendLoginMsg, ToCompactString(body),
                        [callback = std::move(callback)](const std::optional<std::string>& reply) {
                          // Without a reply text there is nothing to decode, and the callback is
                          // not called; a caller cannot count on an answer to every request.
                          if (!reply) return;
                          const auto sent = DecodeLoginCode(*reply);
                          if (sent && callback) callback(*sent);
                        });
}

ReplyHandle LoginHandler::Login(const TaskOwnerPtr& owner, const std::string& tel,
                               const std::optional<std::string>& code, LoginCallback callback,
                               std::function<void()> noAnswer) {
  return SendLogin(owner, tel, code, std::move(callback), std::move(noAnswer), std::nullopt);
}

ReplyHandle LoginHandler::SendLogin(const TaskOwnerPtr& owner, const std::string& tel,
                                   const std::optional<std::string>& code, LoginCallback callback,
                                   std::function<void()> noAnswer, std::optional<std::string> refusedStamp) {
  HttpUtility* http = Client("the login");
  if (!http) return {};
  const std::string inner = LoginBody(tel, code);
  std::string stamp = SignHandler::GetTimestamp();
  if (refusedStamp && !refusedStamp->empty() && stamp.size() <= 15) {
    // Signed afresh: a later time stamp than the refused one, even within the same millisecond.
    const long long refused = std::stoll(*refusedStamp);
    if (std::stoll(stamp) <= refused) stamp = std::to_string(refused + 1);
  }
  const std::string signedBody = SignHandler::AddSignData(inner, stamp);
  Log::Debug("LoginHandler: login body {}", LoggableSignedBody(signedBody, inner));
  const bool resent = refusedStamp.has_value();
  return http->PostJson(
      owner, ProjectConfig::ServiceHead() + URL_Login, signedBody,
      [owner = TaskOwnerWeak(owner), tel, code, stamp, resent, callback = std::move(callback),
       noAnswer = std::move(noAnswer)](const std::optional<std::string>& reply) mutable {
        if (!reply) {
          if (noAnswer) noAnswer();
          return;
        }
        Log::Debug("LoginHandler: login reply {}", Masked(*reply));
        const auto result = DecodeLogin(*reply);
        if (!result) {
          if (noAnswer) noAnswer();
          return;
        }
        if (!result->result && result->info == kRepeatRefusal && !resent) {
          if (TaskOwnerPtr alive = owner.lock()) {
            Log::Info("LoginHandler: the login was refused as a repeat; sending it once more, signed afresh");
            SendLogin(alive, tel, code, std::move(callback), std::move(noAnswer), stamp);
            return;
          }
        }
        if (callback) callback(*result);
      },
      BasicAuthorization());
}

// The login without an SMS code: nullopt leaves the code member out of the body, while signing,
// authorization and decoding are those of Login.
ReplyHandle LoginHandler::ServerLogin(const TaskOwnerPtr& owner, const std::string& phone, LoginCallback done) {
  return Login(owner, phone, std::nullopt, std::move(done));
}

ReplyHandle LoginHandler::GetUserInfo(const TaskOwnerPtr& owner, const std::string& token, LoginCallback callback) {
  HttpUtility* http = Client("the user record");
  if (!http) return {};
  JsonWriter body;
  body["token"] = token;
  return http->PostJson(owner, ProjectConfig::ServiceHead() + URL_GetMemberInfoByToken, ToCompactString(body),
                        [token, callback = std::move(callback)](const std::optional<std::string>& reply) {
                          if (!reply) return;
                          // The token is captured by value for this call, since the caller's
                          // string may be gone when the reply comes.
                          const auto result = DecodeUserInfo(*reply, token);
                          if (result && callback) callback(*result);
                        });
}

}  // namespace mirel
