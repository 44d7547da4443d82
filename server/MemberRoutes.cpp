/*
 * Answers the three POST routes of the member service: requesting an SMS code, logging in, and
 * looking up a member by token. The routes build on each other: a code issued by the first can be
 * sent inside the signed login, and the token the login returns is what the lookup takes. The
 * first two share one MemberState, made at registration, while members and tokens go through the
 * ServerContext. Each handler checks its input step by step and returns at the first failure with
 * a refusal envelope.
 */
#include "server/MemberRoutes.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/log/Log.h"
#include "server/Envelope.h"
#include "server/LogText.h"
#include "server/MemberReplayGuard.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/Signature.h"
#include "server/SmsCodeBook.h"

namespace mirel {
namespace {

// Wall-clock time, because it is compared with timestamps that clients send; a steady clock has no
// common origin with them.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The member routes' books; what they hold lives in the store, shared by every server process.
struct MemberState {
  MemberState(Store& store, SmsLimits limits, ReplayLimits replayLimits)
      : codes(store, std::move(limits)), replays(store, replayLimits) {}
  SmsCodeBook codes;
  MemberReplayGuard replays;
};

// Empty text is not a number here, so callers need no separate check for it.
bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// A number that can receive an SMS: optional "+", then 5 to 20 digits.
bool IsPhoneNumber(std::string_view phone) {
  // Only one "+" is dropped: "+12345" passes, "++12345" fails on the digits.
  if (!phone.empty() && phone.front() == '+') phone.remove_prefix(1);
  return phone.size() >= 5 && phone.size() <= 20 && IsDigits(phone);
}

// An identity for a login: the host reports the device's user (normally a phone number, but its
// form is the host's). Printable text of 1 to 64 bytes, no control characters.
bool IsIdentity(std::string_view phone) {
  // The length is in bytes, and bytes from 0x80 up pass, so UTF-8 text is accepted.
  return !phone.empty() && phone.size() <= 64 &&
         std::none_of(phone.begin(), phone.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// The text of a string member, or nothing when it is absent or not a string.
std::optional<std::string> StringMember(const Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Gives JSON null when no such member exists; HandleMemberInfo relies on that to refuse the token.
Json MemberRecord(Store& store, UserId id) {
  auto rows = store.Query("SELECT id, phone, username, nick_name FROM members WHERE id = ?", {id});
  if (rows.empty()) return nullptr;
  const StoreRow& row = rows.front();
  Json member;
  member["id"] = row.Text(0);
  member["phone"] = row.Text(1);
  member["username"] = row.Text(2);
  // The username goes out under two names; the nickname has a column of its own.
  member["name"] = row.Text(2);
  member["nickName"] = row.Text(3);
  return member;
}

// Decodes the Basic header and compares it as a whole with "clientId:clientSecret", so the pair is
// never split at the colon. The scheme must be spelled exactly "Basic ", with something after it.
bool ClientCredentialMatches(const ServerSettings& settings, const httplib::Request& req) {
  if (!req.has_header("Authorization")) return false;
  const std::string header = req.get_header_value("Authorization");
  std::string_view value = header;
  constexpr std::string_view prefix = "Basic ";
  if (value.size() <= prefix.size() || value.substr(0, prefix.size()) != prefix) return false;
  auto decoded = Signature::Base64Decode(value.substr(prefix.size()));
  if (!decoded) return false;
  const std::string expected = settings.clientId + ":" + settings.clientSecret;
  return Signature::ConstantTimeEquals(*decoded, expected);
}

// A refused login: logged once with the reason (never the credential, key or token), answered in
// the login envelope with HTTP 200 so the portal shows the text to the user.
void RefuseLogin(httplib::Response& res, std::string_view reason, std::string_view text) {
  Log::Info("login refused: {}", reason);
  SendJson(res, envelope::LoginRefusal(text));
}

void HandleSendLoginMsg(ServerContext&, MemberState& state, const httplib::Request& req,
                        httplib::Response& res) {
  auto body = ParseJsonObject(req, res, envelope::MemberRefusal);
  if (!body) return;
  auto phone = StringMember(*body, "phone");
  if (!phone || !IsPhoneNumber(*phone)) {
    Log::Info("sendLoginMsg refused: \"phone\" missing or not a phone number");
    return SendJson(res, envelope::MemberRefusal("请输入正确的手机号!"));
  }
  auto issued = state.codes.Issue(*phone, req.remote_addr, NowMs());
  switch (issued.status) {
    case SmsIssue::Issued:
      // No SMS gateway exists here: the server's log is where the code is delivered.
      Log::Info("SMS login code for {}: {} (valid 5 minutes)", MaskPhone(*phone), issued.code);
      // The reply carries an empty object and not the code.
      return SendJson(res, envelope::MemberOk(Json::object()));
    case SmsIssue::TooManyRequests:
      Log::Info("sendLoginMsg refused for {}: too many codes this hour", MaskPhone(*phone));
      return SendJson(res, envelope::MemberRefusal("验证码请求过于频繁，请稍后再试"));
    // The user sees the same text as for the limit per phone; only the log tells the two apart.
    case SmsIssue::TooManyFromClient:
      Log::Info("sendLoginMsg refused for {}: too many codes from {} this hour", MaskPhone(*phone),
                LogText(req.remote_addr, 64));
      return SendJson(res, envelope::MemberRefusal("验证码请求过于频繁，请稍后再试"));
  }
}

// The checks run in a fixed order: client credential, outer fields, appId, timestamp, signature,
// inner JSON, replay, SMS code. Only then are the member and the token created. Because the replay
// guard comes before the SMS check, a login with a wrong code has already used up its signature
// and counts towards the limits, so the next try needs a new signature.
void HandleLogin(ServerContext& ctx, MemberState& state, const httplib::Request& req,
                 httplib::Response& res) {
  const ServerSettings& settings = ctx.Settings();
  if (!ClientCredentialMatches(settings, req)) {
    return RefuseLogin(res, "client credential missing or wrong", "客户端认证失败");
  }
  auto body = ParseJsonObject(req, res, envelope::LoginRefusal);
  if (!body) return;
  auto appId = StringMember(*body, "appId");
  auto timestamp = StringMember(*body, "timestamp");
  auto sign = StringMember(*body, "sign");
  auto param = StringMember(*body, "paramJsonStr");
  if (!appId || !timestamp || !sign || !param) {
    return RefuseLogin(res, "appId, timestamp, sign and paramJsonStr must all be strings",
                       "请求格式错误");
  }
  if (!Signature::ConstantTimeEquals(*appId, settings.appId)) {
    return RefuseLogin(res, "unknown appId", "应用标识无效");
  }
  // Fifteen digits are at most 999999999999999, which fits in int64_t, so std::stoll below cannot
  // throw and the window arithmetic cannot overflow.
  if (!IsDigits(*timestamp) || timestamp->size() > 15) {
    return RefuseLogin(res, "timestamp is not milliseconds in decimal", "请求格式错误");
  }
  const int64_t stamp = std::stoll(*timestamp);
  // Read once and used for the window, the replay guard and the SMS check, so that all three judge
  // the request at the same moment.
  const int64_t now = NowMs();
  // Both edges are accepted: a stamp exactly one window old or one window ahead still passes.
  if (stamp < now - kLoginTimestampWindowMs || stamp > now + kLoginTimestampWindowMs) {
    return RefuseLogin(res, "timestamp outside the accepted window", "请求已过期，请校准时间");
  }
  // Signs the timestamp and paramJsonStr as the text that arrived, before parsing; writing the
  // JSON out again could change its bytes and break the match.
  const std::string expected = Signature::SignLogin(*appId, *timestamp, *param, settings.signKey);
  if (!Signature::ConstantTimeEquals(*sign, expected)) {
    return RefuseLogin(res, "signature does not match", "签名校验失败");
  }
  std::string error;
  // paramJsonStr is a JSON object carried as a string, hence this second parse, done only once the
  // signature has matched.
  auto inner = ParseJsonObjectText(*param, error);
  if (!inner) return RefuseLogin(res, "paramJsonStr: " + error, "请求格式错误");
  auto phone = StringMember(*inner, "phone");
  if (!phone || !IsIdentity(*phone)) {
    return RefuseLogin(res, "paramJsonStr.phone missing or not a valid identity",
                       "请输入正确的手机号!");
  }
  // The signature is remembered (and the address's and identity's logins counted) only once the
  // request has shown it is well formed.
  switch (state.replays.Admit(*sign, stamp, now, req.remote_addr, *phone)) {
    case ReplayVerdict::Fresh:
      break;
    case ReplayVerdict::Replayed:
      return RefuseLogin(res, "signature already used (replay)", "重复的请求");
    case ReplayVerdict::TooManyFromClient:
      Log::Info("login refused: too many signed logins from {}", LogText(req.remote_addr, 64));
      return SendJson(res, envelope::LoginRefusal("请求过于频繁，请稍后再试"));
    case ReplayVerdict::TooManyForIdentity:
      Log::Info("login refused: too many signed logins for {}", MaskPhone(*phone));
      return SendJson(res, envelope::LoginRefusal("请求过于频繁，请稍后再试"));
  }
  std::string nickName = StringMember(*inner, "name").value_or("");
  // A name that is absent, empty, longer than 64 bytes or holds control characters is replaced by
  // the phone, so a bad name does not fail the login.
  if (!IsIdentity(nickName)) nickName = *phone;

  // The presence of the member decides, not its value: a code that is sent must be right even when
  // trusted host logins are on, and one that is not a string is refused instead of being treated
  // as absent.
  if (inner->contains(kLoginSmsCodeMember)) {
    auto code = StringMember(*inner, kLoginSmsCodeMember);
    if (!code) return RefuseLogin(res, "smsCode is not a string", "请求格式错误");
    switch (state.codes.Check(*phone, *code, now)) {
      case SmsCheck::Accepted:
        break;
      case SmsCheck::NoCode:
        return RefuseLogin(res, "no SMS code pending for " + MaskPhone(*phone), "请先获取验证码");
      case SmsCheck::Expired:
        return RefuseLogin(res, "SMS code expired for " + MaskPhone(*phone),
                           "验证码已过期，请重新获取");
      case SmsCheck::Wrong:
        return RefuseLogin(res, "wrong SMS code for " + MaskPhone(*phone), "验证码错误");
      case SmsCheck::TooManyTries:
        return RefuseLogin(res, "too many wrong SMS codes for " + MaskPhone(*phone),
                           "验证码错误次数过多，请重新获取");
    }
  } else if (!settings.trustedHostLogins) {
    // A login without a code goes through only when the settings allow trusted host logins; it
    // then rests on the client credential and the signature.
    return RefuseLogin(res, "login without SMS code while trusted host logins are off",
                       "请使用验证码登录");
  }

  // Reached only when every check has passed. The id returned here ties the token and the record
  // in the reply to the same member.
  const UserId member = ctx.EnsureMember(*phone, nickName);
  Json data;
  data["access_token"] = ctx.IssueToken(member);
  data["token_type"] = "bearer";
  data["expires_in"] = ctx.TokenLifetimeSeconds();
  data["user_info"] = MemberRecord(ctx.Data(), member);
  Log::Info("login of member {} ({})", member, MaskPhone(*phone));
  SendJson(res, envelope::LoginOk(std::move(data)));
}

void HandleMemberInfo(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ParseJsonObject(req, res, envelope::MemberRefusal);
  if (!body) return;
  auto token = StringMember(*body, "token");
  if (!token) {
    Log::Info("getMemberInfoByToken refused: \"token\" missing or not a string");
    return SendJson(res, envelope::MemberRefusal("缺少登录凭证"));
  }
  auto member = ctx.UserOfToken(*token);
  // A token that is not accepted and a token whose member has no row both end as null, and so get
  // the same refusal.
  Json record = member ? MemberRecord(ctx.Data(), *member) : Json(nullptr);
  if (record.is_null()) {
    Log::Info("getMemberInfoByToken refused: unknown or expired token");
    return SendJson(res, envelope::MemberRefusal("登录已失效，请重新登录"));
  }
  SendJson(res, envelope::MemberOk(std::move(record)));
}

}  // namespace

// Keeps a few characters at each end, by length: 11 or more keep 3 and 4, 8 to 10 keep 1 and 4, 5
// to 7 keep 1 and 2. So "12345678901" becomes "123****8901" and "12345" becomes "1**45". At least
// two characters are always starred, so the subtraction cannot go below zero.
std::string MaskPhone(const std::string& phone) {
  // Short text is starred completely, as keeping both ends would show nearly all of it.
  if (phone.size() <= 4) return std::string(phone.size(), '*');
  const size_t keepFront = phone.size() >= 11 ? 3 : 1;
  const size_t keepBack = phone.size() >= 8 ? 4 : 2;
  return phone.substr(0, keepFront) + std::string(phone.size() - keepFront - keepBack, '*') +
         phone.substr(phone.size() - keepBack);
}

void RegisterMemberRoutes(ServerContext& ctx, httplib::Server& http) {
  SmsLimits limits;
  limits.lifetimeMs = ctx.Settings().smsCodeLifetimeMs;
  limits.fixedCode = ctx.Settings().demoSmsCode;
  // Must come before `limits` is moved into the state below, after which fixedCode can no longer
  // be relied on.
  if (!limits.fixedCode.empty()) Log::Info("member service: the SMS demo rule is on: every code is the configured demo code");
  ReplayLimits replayLimits;
  // The same window as in HandleLogin's timestamp check, and the two must stay equal. With a
  // window of 300, a stamp of 1000 is accepted up to time 1300 and its signature is kept up to
  // 1300; a shorter guard window would let a signature be used again while its timestamp still
  // passes.
  replayLimits.windowMs = kLoginTimestampWindowMs;
  replayLimits.perClient = ctx.Settings().loginsPerClient;
  replayLimits.perIdentity = ctx.Settings().loginsPerPhone;
  // Both handlers hold this pointer, so the state lives as long as either of them. `ctx` is
  // captured by reference and must outlive the server's handlers.
  auto state = std::make_shared<MemberState>(ctx.Data(), std::move(limits), replayLimits);
  http.Post("/web-member/sendLoginMsg", [&ctx, state](const httplib::Request& req, httplib::Response& res) {
    HandleSendLoginMsg(ctx, *state, req, res);
  });
  http.Post("/auth/open/login", [&ctx, state](const httplib::Request& req, httplib::Response& res) {
    HandleLogin(ctx, *state, req, res);
  });
  // Takes no MemberState, since a lookup touches neither codes nor signatures.
  http.Post("/web-member/getMemberInfoByToken",
            [&ctx](const httplib::Request& req, httplib::Response& res) { HandleMemberInfo(ctx, req, res); });
}

}  // namespace mirel
