// The member services end to end on a real server: SMS code, signed login, token lookup, avatar.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>

#include "platform/log/Log.h"
#include "server/MemberRoutes.h"
#include "server/Signature.h"
#include "server/TokenHash.h"
#include "ServerFixture.h"

namespace mirel {
namespace {

// A string on purpose: the cases below show that a phone sent as a JSON number is refused.
const std::string kPhone = "13800138000";

// Wall-clock milliseconds since the Unix epoch. The login timestamp needs this unit, as a value in
// seconds is refused as expired.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The pieces of one login request, valid until a test spoils one of them.
struct LoginRequest {
  // The whole header value. When it is empty, SendBody sends no Authorization header.
  std::string authorization;
  std::string appId;
  // Text rather than a number, so a test can also send something like "12ab".
  std::string timestamp;
  // JSON already turned into text. It travels as a string inside the outer body, and the signature
  // covers exactly this text.
  std::string paramJsonStr;
  // Used by Body to sign and never sent itself.
  std::string key;
  // Applied to the finished body (after signing), to tamper with what travels.
  std::function<void(nlohmann::ordered_json&)> afterSigning;
};

// Carries a login through Request, Body and SendBody. Request fills in valid fields, a test may
// then change some, and Body signs whatever they hold by that time. A field changed before Send
// therefore still gets a matching signature, and only afterSigning can make body and signature
// disagree.
class MemberLoginTest : public ServerFixture {
 protected:
  // An empty code leaves the member out altogether, which makes it a login without code and not
  // one with a wrong code.
  static std::string Inner(const std::string& phone, const std::string& code = "") {
    nlohmann::ordered_json inner;
    inner["phone"] = phone;
    inner["name"] = "mirel";
    inner["channel"] = "1";
    inner["region"] = "cn";
    inner["sex"] = "1";
    if (!code.empty()) inner[kLoginSmsCodeMember] = code;
    return inner.dump();
  }

  LoginRequest Request(const std::string& phone, const std::string& code = "") {
    const ServerSettings& s = Context().Settings();
    LoginRequest r;
    // HTTP Basic authentication: Base64 of "id:secret" after the scheme name.
    r.authorization = "Basic " + Signature::Base64Encode(s.clientId + ":" + s.clientSecret);
    r.appId = s.appId;
    // Distinct timestamps, so two otherwise equal requests of a test are not replays.
    r.timestamp = std::to_string(NowMs() + stampOffset_++);
    r.paramJsonStr = Inner(phone, code);
    r.key = s.signKey;
    return r;
  }

  // Gives the same text each time for an unchanged request, so sending one LoginRequest twice is
  // an exact replay.
  std::string Body(const LoginRequest& r) {
    nlohmann::ordered_json body;
    body["paramJsonStr"] = r.paramJsonStr;
    body["sign"] = Signature::SignLogin(r.appId, r.timestamp, r.paramJsonStr, r.key);
    body["timestamp"] = r.timestamp;
    body["appId"] = r.appId;
    // Has to come after the signature is computed, otherwise the tampering would be signed as
    // well.
    if (r.afterSigning) r.afterSigning(body);
    return body.dump();
  }

  Json Send(const LoginRequest& r) { return SendBody(r.authorization, Body(r)); }

  // Takes the finished text, so tests can send broken JSON or repeat a body. If no response
  // arrives the result is a JSON null and lastStatus_ keeps its earlier value. A response that is
  // not JSON gives a discarded value instead of an exception.
  Json SendBody(const std::string& authorization, const std::string& body) {
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    auto res = Client().Post("/auth/open/login", headers, body, "application/json");
    if (!res) return nullptr;
    lastStatus_ = res->status;
    return Json::parse(res->body, nullptr, false);
  }

  // Asks for a code and reads it where the server delivers it: its log.
  std::string RequestCode(const std::string& phone) {
    // The loop below returns the first match, so a code left from an earlier request would be
    // picked up instead of the new one.
    log_.Clear();
    auto reply = PostJson("/web-member/sendLoginMsg", Json{{"phone", phone}}.dump());
    EXPECT_EQ(reply["code"], "1") << reply.dump();
    // The number is matched loosely as \S+ because the log must not contain the full phone number,
    // as a later test checks. Group 1 holds the six digits.
    static const std::regex pattern(R"(SMS login code for \S+: (\d{6}))");
    for (const auto& line : log_.Lines()) {
      std::smatch m;
      if (std::regex_search(line.text, m, pattern)) return m[1];
    }
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // string. The test goes on with an empty code, but is already marked as failed.
    ADD_FAILURE() << "no SMS code in the log";
    return "";
  }

  int64_t MemberCount() { return std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM members")); }

  // RequestCode clears it, so its lines reach back only to the latest code request.
  LogCapture log_;
  // Milliseconds added to the next request's timestamp, one more for each request. Two requests
  // built within the same millisecond T get T and T + 1.
  int64_t stampOffset_ = 0;
};

TEST_F(MemberLoginTest, CodeThenSignedLoginThenTokenLookupGivesTheSameMember) {
  const std::string code = RequestCode(kPhone);
  auto login = Send(Request(kPhone, code));
  // Success is the string "0" here, the string "1" on the /web-member routes and the number 0 on
  // the portal route. A JSON string never equals a number, so the expected type matters too.
  ASSERT_EQ(login["code"], "0") << login.dump();
  EXPECT_EQ(login["msg"], "success");
  const auto& data = login["data"];
  ASSERT_TRUE(data["access_token"].is_string());
  const std::string token = data["access_token"];
  EXPECT_EQ(token.size(), 64u);
  for (const char* member : {"id", "username", "nickName"}) {
    EXPECT_TRUE(data["user_info"][member].is_string()) << member;
  }
  EXPECT_EQ(data["user_info"]["username"], kPhone);
  EXPECT_EQ(data["user_info"]["nickName"], "mirel");

  auto info = PostJson("/web-member/getMemberInfoByToken", Json{{"token", token}}.dump());
  ASSERT_EQ(info["code"], "1") << info.dump();
  EXPECT_EQ(info["data"]["id"], data["user_info"]["id"]);
  EXPECT_EQ(info["data"]["phone"], kPhone);
  EXPECT_TRUE(info["data"]["name"].is_string());

  // The token serves the user paths, and the store keeps only its hash.
  EXPECT_EQ(Context().UserOfToken(token), std::stoll(info["data"]["id"].get<std::string>()));
  // Zero rows would also be found in an empty table, so the second query proves that the token was
  // stored, under its hash.
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM tokens WHERE token_hash = ?", {token})), 0);
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM tokens WHERE token_hash = ?",
                                                     {Sha256Hex(token)})),
            1);
}

// The first login carries no code and the second one does, so both ways of logging in must lead to
// the same member. Each login still gets a token of its own.
TEST_F(MemberLoginTest, TheFirstLoginCreatesTheMemberAndLaterLoginsFindIt) {
  EXPECT_EQ(MemberCount(), 0);
  auto first = Send(Request(kPhone));
  auto second = Send(Request(kPhone, RequestCode(kPhone)));
  ASSERT_EQ(first["code"], "0");
  ASSERT_EQ(second["code"], "0");
  EXPECT_EQ(first["data"]["user_info"]["id"], second["data"]["user_info"]["id"]);
  EXPECT_NE(first["data"]["access_token"], second["data"]["access_token"]);
  EXPECT_EQ(MemberCount(), 1);
}

// Each case starts from a fresh valid request and spoils one thing, so the expected message shows
// which check refused it. Spoiling before signing leaves the signature valid, which lets the
// request get as far as the check in question.
TEST_F(MemberLoginTest, BadRequestsAreRefusedWithAReasonAndCreateNobody) {
  struct Case {
    const char* name;
    std::function<void(LoginRequest&)> spoil;
    const char* msg;
  };
  const ServerSettings& s = Context().Settings();
  // The stale and future cases are six minutes off, or 360,000 ms. The one in seconds sends about
  // a thousandth of the current value: 1,700,000,000 read as milliseconds is a day in January
  // 1970.
  const std::vector<Case> cases = {
      {"no client credential", [](LoginRequest& r) { r.authorization.clear(); }, "客户端认证失败"},
      {"wrong client secret",
       [&](LoginRequest& r) { r.authorization = "Basic " + Signature::Base64Encode(s.clientId + ":nope"); },
       "客户端认证失败"},
      {"bearer instead of basic", [](LoginRequest& r) { r.authorization = "Bearer abc"; }, "客户端认证失败"},
      {"credential not base64", [](LoginRequest& r) { r.authorization = "Basic %%%"; }, "客户端认证失败"},
      {"signed with another key", [](LoginRequest& r) { r.key = "ffffffffffffffffffffffffffffffff"; },
       "签名校验失败"},
      {"phone changed after signing",
       [](LoginRequest& r) {
         // The signature was made for the text with kPhone, so it does not fit this one.
         r.afterSigning = [](nlohmann::ordered_json& b) { b["paramJsonStr"] = Inner("13900139000"); };
       },
       "签名校验失败"},
      {"lower-case signature",
       [](LoginRequest& r) {
         r.afterSigning = [](nlohmann::ordered_json& b) {
           std::string sign = b["sign"];
           // The cast matters because std::tolower is undefined for negative char values.
           for (auto& c : sign) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
           b["sign"] = sign;
         };
       },
       "签名校验失败"},
      {"stale timestamp", [](LoginRequest& r) { r.timestamp = std::to_string(NowMs() - 6 * 60'000); },
       "请求已过期，请校准时间"},
      {"timestamp from the future", [](LoginRequest& r) { r.timestamp = std::to_string(NowMs() + 6 * 60'000); },
       "请求已过期，请校准时间"},
      {"timestamp in seconds", [](LoginRequest& r) { r.timestamp = std::to_string(NowMs() / 1000); },
       "请求已过期，请校准时间"},
      {"timestamp not decimal", [](LoginRequest& r) { r.timestamp = "12ab"; }, "请求格式错误"},
      {"unknown app id", [](LoginRequest& r) { r.appId = "00000000000000000000000000000000"; }, "应用标识无效"},
      {"sign missing",
       [](LoginRequest& r) { r.afterSigning = [](nlohmann::ordered_json& b) { b.erase("sign"); }; },
       "请求格式错误"},
      {"paramJsonStr as an object",
       [](LoginRequest& r) {
         // paramJsonStr is a std::string in LoginRequest, so a value of another type can only be
         // put in once the body is built.
         r.afterSigning = [](nlohmann::ordered_json& b) { b["paramJsonStr"] = Json{{"phone", "1"}}; };
       },
       "请求格式错误"},
      {"paramJsonStr not JSON", [](LoginRequest& r) { r.paramJsonStr = "phone=1"; }, "请求格式错误"},
      {"phone missing", [](LoginRequest& r) { r.paramJsonStr = R"({"name":"mirel"})"; }, "请输入正确的手机号!"},
      {"phone a number", [](LoginRequest& r) { r.paramJsonStr = R"({"phone":13800138000})"; },
       "请输入正确的手机号!"},
      {"code as a number", [](LoginRequest& r) { r.paramJsonStr = R"({"phone":"13800138000","smsCode":123456})"; },
       "请求格式错误"},
      {"code without a pending one", [](LoginRequest& r) { r.paramJsonStr = Inner(kPhone, "123456"); },
       "请先获取验证码"},
  };
  for (const auto& c : cases) {
    LoginRequest r = Request(kPhone);
    c.spoil(r);
    auto reply = Send(r);
    // These refusals travel with HTTP 200, and only the code in the body tells them from a
    // success.
    EXPECT_EQ(lastStatus_, 200) << c.name;
    EXPECT_EQ(reply["code"], "-1") << c.name << ": " << reply.dump();
    EXPECT_EQ(reply["msg"], c.msg) << c.name;
    EXPECT_TRUE(reply["data"].is_null()) << c.name;
  }
  // Checked once after the loop, so a member created by any of the cases shows up here.
  EXPECT_EQ(MemberCount(), 0);
}

TEST_F(MemberLoginTest, ABodyThatIsNotJsonGetsHttp400WithALoginRefusal) {
  const LoginRequest r = Request(kPhone);
  // The credential is valid, which leaves the body as the only reason to refuse.
  auto reply = SendBody(r.authorization, "{not json");
  EXPECT_EQ(lastStatus_, 400);
  EXPECT_EQ(reply["code"], "-1");
  EXPECT_TRUE(reply["msg"].is_string());
}

TEST_F(MemberLoginTest, AReplayedLoginIsRefused) {
  // Built once and sent twice, so timestamp and signature repeat exactly. The second Request below
  // only supplies the header, and its own timestamp goes unused.
  const std::string body = Body(Request(kPhone));
  const std::string authorization = Request(kPhone).authorization;
  EXPECT_EQ(SendBody(authorization, body)["code"], "0");
  auto replay = SendBody(authorization, body);
  EXPECT_EQ(replay["code"], "-1");
  EXPECT_EQ(replay["msg"], "重复的请求");
}

TEST_F(MemberLoginTest, AWrongCodeIsRefusedAndTheRightOneStillWorks) {
  const std::string code = RequestCode(kPhone);
  // Must differ from the issued code whatever that is: "000000" gives "000001", anything else
  // gives "000000".
  const std::string wrong = code == "000000" ? "000001" : "000000";
  auto refused = Send(Request(kPhone, wrong));
  EXPECT_EQ(refused["code"], "-1");
  EXPECT_EQ(refused["msg"], "验证码错误");
  EXPECT_EQ(Send(Request(kPhone, code))["code"], "0");
  // Used up by that login.
  EXPECT_EQ(Send(Request(kPhone, code))["msg"], "请先获取验证码");
}

TEST_F(MemberLoginTest, TooManyWrongCodesVoidTheCode) {
  const std::string code = RequestCode(kPhone);
  ASSERT_EQ(code.size(), 6u);
  std::string wrong = code;
  // Changes the first digit only, with 9 going round to 0: "412345" becomes "512345" and "938214"
  // becomes "038214".
  wrong[0] = wrong[0] == '9' ? '0' : static_cast<char>(wrong[0] + 1);
  // Five wrong tries use up the code, so the right one is refused afterwards until a new code is
  // requested.
  for (int i = 0; i < 5; ++i) Send(Request(kPhone, wrong));
  auto reply = Send(Request(kPhone, code));
  EXPECT_EQ(reply["code"], "-1");
  EXPECT_EQ(reply["msg"], "验证码错误次数过多，请重新获取");
  EXPECT_EQ(Send(Request(kPhone, RequestCode(kPhone)))["code"], "0");
}

TEST_F(MemberLoginTest, AMisSignedLoginDoesNotSpendCodeTries) {
  const std::string code = RequestCode(kPhone);
  // Six tries are one more than the five that void a code. The right code works afterwards only if
  // the signature is checked before a try is counted.
  for (int i = 0; i < 6; ++i) {
    LoginRequest r = Request(kPhone, "000000");
    r.key = "ffffffffffffffffffffffffffffffff";
    EXPECT_EQ(Send(r)["msg"], "签名校验失败");
  }
  EXPECT_EQ(Send(Request(kPhone, code))["code"], "0");
}

TEST_F(MemberLoginTest, SendLoginMsgRefusesWhatIsNotAPhoneNumber) {
  // In order: missing, a number, empty, letters, too short, and 22 digits made of two phone
  // numbers run together.
  for (const char* body : {R"({})", R"({"phone":13800138000})", R"({"phone":""})", R"({"phone":"abc"})",
                           R"({"phone":"123"})", R"({"phone":"1380013800013800138000"})"}) {
    auto reply = PostJson("/web-member/sendLoginMsg", body);
    EXPECT_EQ(reply["code"], "-1") << body;
    EXPECT_EQ(reply["message"], "请输入正确的手机号!") << body;
  }
  // Valid JSON but not an object, which is answered with HTTP 400 rather than a refusal in the
  // body.
  PostJson("/web-member/sendLoginMsg", "[1,2]");
  EXPECT_EQ(lastStatus_, 400);
}

TEST_F(MemberLoginTest, TokenLookupRefusesUnknownAndMalformedTokens) {
  for (const char* body : {R"({"token":"0000"})", R"({"token":""})", R"({"token":42})", R"({})"}) {
    auto reply = PostJson("/web-member/getMemberInfoByToken", body);
    EXPECT_EQ(reply["code"], "-1") << body;
    EXPECT_TRUE(reply["message"].is_string()) << body;
  }
}

// Runs a login with code, a token lookup and a refused login, then searches the lines logged since
// the code was requested. The SMS code is not on the list of secrets because the log is where the
// server delivers it.
TEST_F(MemberLoginTest, NoSecretOrTokenReachesTheLog) {
  const std::string code = RequestCode(kPhone);
  auto login = Send(Request(kPhone, code));
  ASSERT_EQ(login["code"], "0");
  const std::string token = login["data"]["access_token"];
  PostJson("/web-member/getMemberInfoByToken", Json{{"token", token}}.dump());
  LoginRequest bad = Request(kPhone);
  bad.key = "ffffffffffffffffffffffffffffffff";
  Send(bad);
  const ServerSettings& s = Context().Settings();
  // The encoded form needs its own search, since looking for the plain secret would not find it
  // inside Base64 text.
  const std::string credential = Signature::Base64Encode(s.clientId + ":" + s.clientSecret);
  for (const auto& line : log_.Lines()) {
    for (const std::string& secret : {s.clientSecret, s.signKey, token, credential, std::string(kPhone)}) {
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
  }
}

// The address comes from the user paths; it must name the package the media generator writes.
TEST_F(MemberLoginTest, TheAvatarAddressPointsAtTheGeneratedPackageForMembersOnly) {
  const std::string token = TokenFor(kPhone);
  auto res = Client().Post("/api/portal/v1/member/getMyVirtualInfo", Bearer(token), "",
                           "application/x-www-form-urlencoded");
  // The response is dereferenced next, so a failed connection has to end the test here.
  ASSERT_TRUE(res);
  auto reply = Json::parse(res->body);
  ASSERT_EQ(reply["code"], 0) << res->body;
  EXPECT_EQ(reply["data"]["sourceUrl"], Context().FileUrl(kAvatarPackagePath));

  auto anonymous = Client().Post("/api/portal/v1/member/getMyVirtualInfo", "", "application/x-www-form-urlencoded");
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(Json::parse(anonymous->body)["code"], 401);
}

TEST_F(MemberLoginTest, AHostLoginWithoutCodeIsTrustedWhileTheSettingIsOn) {
  // The rest depends on this default, so a changed setting fails here and not as a puzzling
  // refusal.
  ASSERT_TRUE(Context().Settings().trustedHostLogins);
  // Not a phone number: a login without code accepts another kind of identity and uses it as the
  // username.
  auto reply = Send(Request("host-user-7"));
  EXPECT_EQ(reply["code"], "0") << reply.dump();
  EXPECT_EQ(reply["data"]["user_info"]["username"], "host-user-7");
}

// Has the same helpers with the setting turned off. GoogleTest does not run the tests of
// MemberLoginTest again for a derived fixture.
class MemberLoginUntrustedHostTest : public MemberLoginTest {
 protected:
  void Configure(ServerSettings& settings) override { settings.trustedHostLogins = false; }
};

TEST_F(MemberLoginUntrustedHostTest, ALoginWithoutCodeIsRefusedAndOneWithCodeWorks) {
  auto refused = Send(Request(kPhone));
  EXPECT_EQ(refused["code"], "-1");
  EXPECT_EQ(refused["msg"], "请使用验证码登录");
  EXPECT_EQ(MemberCount(), 0);
  EXPECT_EQ(Send(Request(kPhone, RequestCode(kPhone)))["code"], "0");
}

class MemberLoginBoundsTest : public MemberLoginTest {
 protected:
  void Configure(ServerSettings& settings) override {
    // Low enough for the fourth login of one phone number to be refused.
    settings.loginsPerPhone = 3;
    settings.tokenLifetimeSeconds = 7 * 24 * 3600;
  }
};

TEST_F(MemberLoginBoundsTest, OneIdentityLogsInABoundedNumberOfTimesPerWindowWhileOthersGoOn) {
  for (int i = 0; i < 3; ++i) {
    auto reply = Send(Request(kPhone));
    ASSERT_EQ(reply["code"], "0") << i << reply.dump();
    // The token's lifetime is the setting's.
    EXPECT_EQ(reply["data"]["expires_in"], 7 * 24 * 3600);
  }
  auto refused = Send(Request(kPhone));
  EXPECT_EQ(refused["code"], "-1");
  EXPECT_EQ(refused["msg"], "请求过于频繁，请稍后再试");
  EXPECT_EQ(Send(Request("13900139000"))["code"], "0");
  // A replay is still a replay, whatever the bounds say.
  LoginRequest r = Request("13700137000");
  // First login of this number, well below the limit of three, so the second refusal can only come
  // from the replay check.
  ASSERT_EQ(Send(r)["code"], "0");
  EXPECT_EQ(Send(r)["msg"], "重复的请求");
}

TEST_F(MemberLoginTest, TwoLoginsOfOneUserInTheSameSecondAreBothAccepted) {
  // Rounds down to a whole second: 1,700,000,000,789 becomes 1,700,000,000,000. The two timestamps
  // set below then differ by one millisecond within the same second, and Body signs them as
  // changed.
  const int64_t second = NowMs() / 1000 * 1000;
  LoginRequest first = Request(kPhone);
  LoginRequest next = Request(kPhone);
  first.timestamp = std::to_string(second + 1);
  next.timestamp = std::to_string(second + 2);
  EXPECT_EQ(Send(first)["code"], "0");
  EXPECT_EQ(Send(next)["code"], "0");
  EXPECT_EQ(MemberCount(), 1);
}

}  // namespace
}  // namespace mirel
