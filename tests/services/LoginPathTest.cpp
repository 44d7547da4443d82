// The login path through the desktop host against the reference server: the host's "Login"
// after "InitFinish" runs the signed server login, and GameManager takes the outcome.

#include <gtest/gtest.h>

#include "LoginServerFixture.h"
#include "core/GameManager.h"
#include "core/SDKManager.h"
#include "platform/host/DesktopHost.h"
#include "services/LoginHandler.h"

namespace mirel {
namespace {

// What GameManager asked of the rest of the portal, in order.
struct Calls {
  std::vector<std::string> seen;
  std::string loginError;
};

// The hooks capture `calls` by reference, so it must outlive the GameManager that takes them; the
// tests pass the fixture's member. All but activeGlass append to the one list, so a single
// comparison checks both which calls came and in what order. requestAvatar records its call and
// drops the callback, so no avatar node ever arrives.
std::unique_ptr<GameManagerFunctionHooks> RecordingHooks(Calls& calls) {
  auto hooks = std::make_unique<GameManagerFunctionHooks>();
  hooks->onLoginSuccess = [&calls] { calls.seen.push_back("OnLoginSuccess"); };
  hooks->showLoginPanel = [&calls] { calls.seen.push_back("ShowLoginPanel"); };
  hooks->setLoginError = [&calls](const std::string& info) {
    calls.seen.push_back("SetLoginError");
    calls.loginError = info;
  };
  hooks->loadLocalRecords = [&calls] { calls.seen.push_back("LoadLocalRecords"); };
  hooks->requestHomeAssets = [&calls] { calls.seen.push_back("RequestHomeAssets"); };
  hooks->requestAvatar = [&calls](const TaskOwnerPtr&, std::function<void(Node*)>) { calls.seen.push_back("RequestAvatar"); };
  hooks->activeGlass = [] {};
  return hooks;
}

class LoginPathTest : public LoginServerFixture {
 protected:
  void SetUp() override {
    LoginServerFixture::SetUp();
    // UserId is static and outlives a test. RunHostLogin steps the engine only while it is empty,
    // so a leftover id would end that loop before the first frame.
    SDKManager::UserId.clear();
    hostSettings_.user = "13800138000";
    // Base() builds the address from the server's port, which is why the base fixture is set up
    // first.
    hostSettings_.serverBase = Base();
    hostSettings_.dataFolder = DataDir();
  }
  void TearDown() override {
    SDKManager::UserId.clear();
    LoginServerFixture::TearDown();
  }

  // Starts the bridge with the desktop host and lets the host's login and the server's answer
  // arrive; `done` tells when GameManager has taken the outcome.
  void RunHostLogin(const std::function<bool()>& done) {
    Engine engine;
    DesktopHost host(hostSettings_, transport_);
    host.AttachToEngine(engine);
    SDKManagerHooks hooks;
    hooks.serverLogin = LoginHandler::ServerLogin;
    // Goes into the same list as GameManager's hooks, so the tests can check that the prompt
    // closes before the outcome is handled.
    hooks.closeLoginPrompt = [this] { calls_.seen.push_back("closeLoginPrompt"); };
    SDKManager bridge(transport_, hooks);
    bridge.AttachToEngine(engine);
    bridge.Start();
    // Gives the host at most five frames of 1/60 s and stops at the first one that sets UserId.
    for (int frame = 0; frame < 5 && SDKManager::UserId.empty(); ++frame) engine.Step(1.0f / 60);
    ASSERT_EQ(SDKManager::UserId, hostSettings_.user) << "the host delivered its login";
    EXPECT_TRUE(Await(done)) << "the server's answer reached GameManager";
  }

  DesktopHostSettings hostSettings_;
  Calls calls_;
};

TEST_F(LoginPathTest, HostLoginStoresTheTokenUnderTheModesKeyAndStartsThePortal) {
  struct Mode {
    bool isTest;
    std::string key, otherKey;
  };
  const Mode modes[] = {{false, ProjectConfig::UserKey, ProjectConfig::UserKey_Develop},
                        {true, ProjectConfig::UserKey_Develop, ProjectConfig::UserKey}};
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.key);
    // Both modes run in one test body with no SetUp between them, so the state they share is reset
    // by hand. Without it the second pass could find the first one's token, calls or log lines.
    prefs_->DeleteAll();
    SDKManager::UserId.clear();
    calls_ = {};
    log_.Clear();
    GameManager game(*prefs_, RecordingHooks(calls_));
    game.isTest = mode.isTest;
    RunHostLogin([&] { return game.IsLogined(); });
    ASSERT_TRUE(game.IsLogined());

    const std::string token = prefs_->GetString(mode.key);
    EXPECT_EQ(token, game.M_User->M_Token);
    EXPECT_EQ(token.size(), 64u);
    // The token must go only under the key of the running mode; a write under both keys would pass
    // the checks above and fail here.
    EXPECT_FALSE(prefs_->HasKey(mode.otherKey));
    EXPECT_EQ(game.UserToken, token) << "OnGameStart read the stored token back";
    EXPECT_EQ(calls_.seen, (std::vector<std::string>{"closeLoginPrompt", "OnLoginSuccess", "RequestAvatar",
                                                     "LoadLocalRecords", "RequestHomeAssets"}));
    // The number has 11 digits, so 13800138000 is logged as seven asterisks followed by 8000.
    EXPECT_TRUE(log_.Contains("*******8000  userID:" + game.M_User->M_Id)) << "the phone number logged by its last four digits";

    // The stored token identifies the same user.
    std::optional<LoginResult> user;
    LoginHandler::GetUserInfo(owner_, token, [&](const LoginResult& r) { user = r; });
    // Has to be an ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(Await([&] { return user.has_value(); }));
    ASSERT_TRUE(user->result) << user->info;
    EXPECT_EQ(user->user.M_Id, game.M_User->M_Id);
    EXPECT_EQ(user->user.M_Tel, "13800138000");
  }
}

class RefusedLoginPathTest : public LoginPathTest {
 protected:
  // With this off the server turns the host's login down; the rest of the path is the base
  // class's, unchanged.
  void Configure(ServerSettings& settings) override { settings.trustedHostLogins = false; }
};

TEST_F(RefusedLoginPathTest, RefusedHostLoginShowsTheLoginPromptWithTheServersMessage) {
  // Stored before the login so that the last check can tell a refusal from one that overwrites or
  // removes the token.
  prefs_->SetString(ProjectConfig::UserKey, "earlier-token");
  GameManager game(*prefs_, RecordingHooks(calls_));
  // IsLogined() stays false here, so the error text is the sign that the outcome arrived. An empty
  // text would make RunHostLogin report a failure.
  RunHostLogin([&] { return !calls_.loginError.empty(); });
  EXPECT_FALSE(game.IsLogined());
  EXPECT_EQ(calls_.seen, (std::vector<std::string>{"closeLoginPrompt", "ShowLoginPanel", "SetLoginError"}));
  EXPECT_FALSE(calls_.loginError.empty());
  // The server's own text, as it sent it.
  EXPECT_TRUE(log_.Contains(calls_.loginError));
  EXPECT_EQ(prefs_->GetString(ProjectConfig::UserKey), "earlier-token") << "nothing stored is lost";
}

}  // namespace
}  // namespace mirel
