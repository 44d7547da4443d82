// The member requests: reply decoding (tables of replies) and the signed login chain against the
// reference content server on loopback.

#include "services/LoginHandler.h"

#include <gtest/gtest.h>

#include <optional>

#include "LoginServerFixture.h"
#include "platform/time/WallClock.h"
#include "services/SignHandler.h"

namespace mirel {
namespace {

constexpr const char* kPhone = "13800138000";

// ---- decoding --------------------------------------------------------------------------------

TEST(LoginHandlerDecodeTest, SuccessfulLoginGivesTheUserWithTheNicknameAsPhoneAndTheToken) {
  const auto result = LoginHandler::DecodeLogin(
      R"({"code":"0","msg":"success","data":{"access_token":"t0k","token_type":"bearer",)"
      R"("user_info":{"id":"7","phone":"13800138000","username":"13800138000","name":"n","nickName":"mirel"}}})");
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->result);
  EXPECT_EQ(result->user.M_Id, "7");
  EXPECT_EQ(result->user.M_Name, "13800138000");
  EXPECT_EQ(result->user.M_Tel, "mirel");
  EXPECT_EQ(result->user.M_Token, "t0k");
  EXPECT_EQ(result->user.M_Icon, LoginHandler::DefaultUserPicture());
  EXPECT_TRUE(result->info.empty());
}

TEST(LoginHandlerDecodeTest, RepliesDecodeByTheTextOfTheirCode) {
  struct Case {
    const char* what;
    const char* reply;
    std::optional<bool> success;  // absent: the reply does not decode and no callback runs
    const char* info;
  };
  const Case logins[] = {
      {"refusal with its text", R"({"code":"-1","msg":"签名错误"})", false, "签名错误"},
      {"number code 0 is a success", R"({"code":0,"msg":"ok","data":{"access_token":"a","user_info":{"id":1}}})",
       true, ""},
      {"refusal without msg", R"({"code":"-1","message":"x"})", std::nullopt, ""},
      {"success without a token", R"({"code":"0","msg":"ok","data":{"user_info":{"id":"1"}}})", std::nullopt, ""},
      {"success without user_info", R"({"code":"0","msg":"ok","data":{"access_token":"a"}})", std::nullopt, ""},
      {"success with a user_info that is no object", R"({"code":"0","msg":"ok","data":{"access_token":"a","user_info":"7"}})",
       std::nullopt, ""},
      {"not JSON", "<html>", std::nullopt, ""},
      {"not an object", "[1]", std::nullopt, ""},
      // A token that would forge or break the headers of every later request is refused.
      {"token with CR LF", R"({"code":"0","msg":"ok","data":{"access_token":"a\r\nX-Evil: 1","user_info":{"id":1}}})",
       false, "登录失败：服务器返回的登录凭证无效"},
      {"token with a NUL", R"({"code":"0","msg":"ok","data":{"access_token":"a\u0000","user_info":{"id":1}}})", false,
       "登录失败：服务器返回的登录凭证无效"},
      {"token with a tab", R"({"code":"0","msg":"ok","data":{"access_token":"a\tb","user_info":{"id":1}}})", false,
       "登录失败：服务器返回的登录凭证无效"},
  };
  for (const Case& c : logins) {
    const auto r = LoginHandler::DecodeLogin(c.reply);
    ASSERT_EQ(r.has_value(), c.success.has_value()) << "login: " << c.what;
    if (!r) continue;
    EXPECT_EQ(r->result, *c.success) << c.what;
    EXPECT_EQ(r->info, c.info) << c.what;
  }

  const Case users[] = {
      {"number code 1 is a success", R"({"code":1,"data":{"id":5,"name":"n","phone":"p"}})", true, ""},
      {"text code 1 is a success", R"({"code":"1","message":"success","data":{"id":"5"}})", true, ""},
      {"refusal with its text", R"({"code":"-1","message":"登录已失效"})", false, "登录已失效"},
      {"code 0 is a refusal here", R"({"code":"0","message":"no"})", false, "no"},
      {"refusal without message", R"({"code":"-1","msg":"x"})", std::nullopt, ""},
  };
  for (const Case& c : users) {
    const auto r = LoginHandler::DecodeUserInfo(c.reply, "tok");
    ASSERT_EQ(r.has_value(), c.success.has_value()) << "user: " << c.what;
    if (!r) continue;
    EXPECT_EQ(r->result, *c.success) << c.what;
    EXPECT_EQ(r->info, c.info) << c.what;
    if (r->result) {
      EXPECT_EQ(r->user.M_Token, "tok") << c.what;
    }
  }

  const Case codes[] = {
      {"sent", R"({"code":"1","message":"success","data":{}})", true, ""},
      {"sent, number code", R"({"code":1,"message":"success"})", true, ""},
      {"refused", R"({"code":"-1","message":"请求过于频繁"})", false, ""},
      {"refused without message", R"({"code":"-1"})", std::nullopt, ""},
  };
  for (const Case& c : codes) {
    const auto r = LoginHandler::DecodeLoginCode(c.reply);
    ASSERT_EQ(r.has_value(), c.success.has_value()) << "code: " << c.what;
    if (r) {
      EXPECT_EQ(*r, *c.success) << c.what;
    }
  }
}

TEST(LoginHandlerDecodeTest, UserRecordTakesIdNameAndPhoneAsText) {
  const auto r = LoginHandler::DecodeUserInfo(R"({"code":"1","data":{"id":12,"name":"米粒","phone":"13800138000"}})",
                                              "the-token");
  ASSERT_TRUE(r && r->result);
  EXPECT_EQ(r->user.M_Id, "12");
  EXPECT_EQ(r->user.M_Name, "米粒");
  EXPECT_EQ(r->user.M_Tel, "13800138000");
  EXPECT_EQ(r->user.M_Icon, LoginHandler::DefaultUserPicture());
}

TEST(LoginHandlerBodyTest, HostLoginCarriesNoCodeAndPanelLoginCarriesTheTypedCode) {
  EXPECT_EQ(LoginHandler::LoginBody(kPhone, std::nullopt),
            R"({"phone":"13800138000","name":"mirel","channel":"1","region":"cn","sex":"1"})");
  EXPECT_EQ(LoginHandler::LoginBody(kPhone, std::string("012345")),
            R"({"phone":"13800138000","name":"mirel","channel":"1","region":"cn","sex":"1","smsCode":"012345"})");
}

TEST(LoginHandlerBodyTest, BasicCredentialIsBase64OfIdColonSecret) {
  EXPECT_EQ(LoginHandler::BasicAuthorization(), "Basic bWlyZWwtcG9ydGFsOm1pcmVsLXBvcnRhbC1zZWNyZXQ=");
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00", 2), "/wA="}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(LoginHandler::Base64(bytes), text) << text;
}

// ---- against the reference server -------------------------------------------------------------

class LoginHandlerServerTest : public LoginServerFixture {
 protected:
  void TearDown() override {
    LoginHandler::clientSecret = savedSecret_;
    SignHandler::key = savedKey_;
    LoginServerFixture::TearDown();
  }

  std::optional<LoginResult> LoginAndWait(const std::string& tel, const std::optional<std::string>& code) {
    std::optional<LoginResult> outcome;
    LoginHandler::Login(owner_, tel, code, [&](const LoginResult& r) { outcome = r; });
    Await([&] { return outcome.has_value(); });
    return outcome;
  }

  std::string savedSecret_ = LoginHandler::clientSecret;
  std::string savedKey_ = SignHandler::key;
};

TEST_F(LoginHandlerServerTest, CodeThenSignedLoginThenUserRecordOfTheToken) {
  std::optional<bool> sent;
  LoginHandler::GetLoginCode(owner_, kPhone, [&](bool ok) { sent = ok; });
  ASSERT_TRUE(Await([&] { return sent.has_value(); }));
  ASSERT_TRUE(*sent);
  const std::string code = CodeFromServerLog();
  ASSERT_EQ(code.size(), 6u);

  const auto login = LoginAndWait(kPhone, code);
  ASSERT_TRUE(login);
  ASSERT_TRUE(login->result) << login->info;
  EXPECT_EQ(login->user.M_Name, kPhone);
  EXPECT_EQ(login->user.M_Tel, "mirel");
  EXPECT_EQ(login->user.M_Token.size(), 64u);
  EXPECT_FALSE(login->user.M_Id.empty());

  std::optional<LoginResult> user;
  LoginHandler::GetUserInfo(owner_, login->user.M_Token, [&](const LoginResult& r) { user = r; });
  ASSERT_TRUE(Await([&] { return user.has_value(); }));
  ASSERT_TRUE(user->result) << user->info;
  EXPECT_EQ(user->user.M_Id, login->user.M_Id);
  EXPECT_EQ(user->user.M_Tel, kPhone);
  EXPECT_EQ(user->user.M_Token, login->user.M_Token);

  // Neither the token, the code nor the credential reached the log.
  for (const auto& line : log_.Lines()) {
    EXPECT_EQ(line.text.find(login->user.M_Token), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(LoginHandler::clientSecret), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(SignHandler::key), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(SignHandler::appid), std::string::npos) << line.text;
    if (line.text.find("login body") != std::string::npos) {
      EXPECT_EQ(line.text.find(kPhone), std::string::npos) << "the phone by its last four digits: " << line.text;
      EXPECT_NE(line.text.find("*******8000"), std::string::npos) << line.text;
    }
    if (line.text.find("SMS login code for") == std::string::npos) {
      EXPECT_EQ(line.text.find("\"" + code + "\""), std::string::npos) << line.text;
    }
  }
}

TEST_F(LoginHandlerServerTest, HostLoginWithoutACodeIsATrustedLogin) {
  const auto login = LoginAndWait(kPhone, std::nullopt);
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->result) << login->info;
}

TEST_F(LoginHandlerServerTest, WrongCredentialWrongKeyOrWrongCodeIsRefusedWithTheServersText) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {"wrong client secret", [] { LoginHandler::clientSecret = "not-the-secret"; }, std::nullopt},
      {"mis-signed", [] { SignHandler::key = "ffffffffffffffffffffffffffffffff"; }, std::nullopt},
      {"wrong SMS code", [] {}, std::string("000000")},
  };
  for (const Case& c : cases) {
    LoginHandler::clientSecret = savedSecret_;
    SignHandler::key = savedKey_;
    c.spoil();
    const auto login = LoginAndWait(kPhone, c.code);
    ASSERT_TRUE(login) << c.what;
    EXPECT_FALSE(login->result) << c.what;
    EXPECT_FALSE(login->info.empty()) << c.what;
    EXPECT_TRUE(login->user.M_Token.empty()) << c.what;
  }
}

TEST_F(LoginHandlerServerTest, ALoginRefusedAsARepeatIsSentOnceMoreSignedAfresh) {
  // Two logins of one user signed in the same millisecond carry one signature: the server takes
  // the second for a replay. The clock stands still, so a fresh signature needs a later stamp.
  const ManualWallClock frozen(std::chrono::system_clock::now());
  const WallClock::Scoped scoped(frozen);
  const auto first = LoginAndWait(kPhone, std::nullopt);
  ASSERT_TRUE(first && first->result) << (first ? first->info : "no answer");
  const auto second = LoginAndWait(kPhone, std::nullopt);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->result) << second->info;
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "refused as a repeat; sending it once more"));

  // Once only: the third login's stamp and the stamp after it are both spent, so its second
  // try is refused as well and that refusal is the answer.
  const auto third = LoginAndWait(kPhone, std::nullopt);
  ASSERT_TRUE(third);
  EXPECT_FALSE(third->result);
  EXPECT_EQ(third->info, LoginHandler::kRepeatRefusal);
  size_t resends = 0;
  for (const auto& line : log_.Lines()) resends += line.text.find("sending it once more") != std::string::npos;
  EXPECT_EQ(resends, 2u) << "one resend for each of the two refused logins";
}

TEST_F(LoginHandlerServerTest, UnknownTokenIsRefusedWithTheServersText) {
  std::optional<LoginResult> user;
  LoginHandler::GetUserInfo(owner_, std::string(64, 'a'), [&](const LoginResult& r) { user = r; });
  ASSERT_TRUE(Await([&] { return user.has_value(); }));
  EXPECT_FALSE(user->result);
  EXPECT_FALSE(user->info.empty());
}

TEST_F(LoginHandlerServerTest, NoServerGivesNoAnswer) {
  StopServer();
  bool called = false;
  LoginHandler::Login(owner_, kPhone, std::nullopt, [&](const LoginResult&) { called = true; });
  LoginHandler::GetLoginCode(owner_, kPhone, [&](bool) { called = true; });
  Drain();
  EXPECT_FALSE(called);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "failed"));
}

}  // namespace
}  // namespace mirel
