/*
 * Tests the central object through its hooks, which write their calls into a list so that a test
 * can compare which steps ran and in what order. A login result goes through DecodeLoginResult:
 * success stores user and token and starts the portal, failure asks for the login panel. The token
 * is kept in the preferences under a key that depends on the test mode. GameManager::Instance and
 * ProjectConfig are global, so the tests reset them where a second manager or another mode is
 * needed. The avatar arrives later through a callback tied to the manager's lifetime.
 */
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "core/ProjectConfig.h"
#include "core/ReplyHandle.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

// Records every hook call in order.
class RecordingHooks : public GameManagerHooks {
 public:
  explicit RecordingHooks(std::vector<std::string>& calls) : calls_(calls) {}
  void OnLoginSuccess() override { calls_.push_back("OnLoginSuccess"); }
  void ShowLoginPanel() override { calls_.push_back("ShowLoginPanel"); }
  void SetLoginError(const std::string& info) override { calls_.push_back("SetLoginError:" + info); }
  void LoadLocalRecords() override { calls_.push_back("LoadLocalRecords"); }
  void RequestHomeAssets() override { calls_.push_back("RequestHomeAssets"); }
  // Delivered the way every request service delivers: under the owner it was sent for.
  void RequestAvatar(const TaskOwnerPtr& owner, std::function<void(Node*)> setAvatar) override {
    calls_.push_back("RequestAvatar");
    // Kept as a weak reference, because a strong one would hold the owner alive and hide that it
    // ends with the manager.
    avatarOwner = owner;
    // The wrapped callback is stored instead of being called, so a test picks the moment of
    // delivery, even one after the manager is gone.
    avatar = ReplyTicket(owner).Deliver<Node*>(std::move(setAvatar));
  }
  TaskOwnerWeak avatarOwner;
  std::function<void(Node*)> avatar;

 private:
  std::vector<std::string>& calls_;
};

class GameManagerTest : public testing::Test {
 protected:
  GameManagerTest() {
    // The manager takes its test mode from the configuration when it is built, so the defaults
    // must be back before that.
    ProjectConfig::RestoreDefaults();
    auto hooks = std::make_unique<RecordingHooks>(calls);
    // Taken before the move, since the manager owns the hooks afterwards. The pointer is valid
    // only as long as game exists.
    recording = hooks.get();
    game = std::make_unique<GameManager>(*prefs, std::move(hooks));
  }
  ~GameManagerTest() override { ProjectConfig::RestoreDefaults(); }

  static LoginResult Success(std::string token) {
    LoginResult r;
    r.result = true;
    r.user = UserInfo{"42", "alice", "ali", "http://pic", std::move(token)};
    return r;
  }

  TempFolder folder;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::Open(folder.Path() / "p.db").store;
  std::vector<std::string> calls;
  RecordingHooks* recording = nullptr;
  // Declared last and so destroyed first, while the preferences and the call list it refers to
  // still exist.
  std::unique_ptr<GameManager> game;
};

TEST_F(GameManagerTest, RegistersAsTheSingleInstanceAndTakesTheConfiguredTestMode) {
  EXPECT_EQ(GameManager::Instance, game.get());
  ProjectConfig::TestMode = true;
  // The first manager has to go before another is built; its end also shows that the destructor
  // clears Instance.
  game.reset();
  EXPECT_EQ(GameManager::Instance, nullptr);
  GameManager testing(*prefs);
  EXPECT_TRUE(testing.isTest);
}

TEST_F(GameManagerTest, TokenKeyFollowsTheMode) {
  EXPECT_EQ(game->UserKey(), "MirelUser_yp");
  // Changed after construction, so the key must be worked out at each call and not fixed when the
  // manager is built. The static form has to follow the same switch.
  game->isTest = true;
  EXPECT_EQ(game->UserKey(), "MirelUser_yp_Develop");
  EXPECT_EQ(GameManager::CurrentUserKey(), "MirelUser_yp_Develop");
}

TEST_F(GameManagerTest, TestModeStoresAndReadsTheTokenUnderTheDevelopKeyOnly) {
  prefs->SetString("MirelUser_yp", "production-token");
  game->isTest = true;
  EXPECT_FALSE(game->LoadLocalUserInfo()) << "a production token must not serve test mode";
  game->DecodeLoginResult(Success("test-token"));
  // The two modes keep their tokens side by side: storing the test token leaves the production one
  // as it was.
  EXPECT_EQ(prefs->GetString("MirelUser_yp_Develop"), "test-token");
  EXPECT_EQ(prefs->GetString("MirelUser_yp"), "production-token");
  EXPECT_EQ(game->UserToken, "test-token");
}

TEST_F(GameManagerTest, AStoredTokenWithoutALoginStartsNothing) {
  prefs->SetString("MirelUser_yp", "kept-from-last-run");
  // A stored token alone does not count as a login, so Start must call no hook at all.
  game->Start();
  EXPECT_TRUE(calls.empty()) << "the portal waits for a login";
  EXPECT_FALSE(game->IsLogined());
}

TEST_F(GameManagerTest, LoadLocalUserInfoIsFalseForAMissingOrEmptyToken) {
  EXPECT_FALSE(game->LoadLocalUserInfo());
  // The key now exists but holds an empty string, which has to count as no token, just like a
  // missing key.
  prefs->SetString("MirelUser_yp", "");
  EXPECT_FALSE(game->LoadLocalUserInfo());
  prefs->SetString("MirelUser_yp", "abc");
  EXPECT_TRUE(game->LoadLocalUserInfo());
  EXPECT_EQ(game->UserToken, "abc");
}

TEST_F(GameManagerTest, ASuccessfulLoginStoresTheUserAndTokenThenStartsThePortal) {
  LogCapture log;
  game->DecodeLoginResult(Success("tok-1"));
  ASSERT_TRUE(game->IsLogined());
  EXPECT_EQ(game->M_User->M_Id, "42");
  EXPECT_EQ(prefs->GetString("MirelUser_yp"), "tok-1");
  // Comparing the whole list fixes the order as well as the calls: the login is announced first,
  // then the avatar is asked for, and the records and home assets follow.
  EXPECT_EQ(calls, (std::vector<std::string>{"OnLoginSuccess", "RequestAvatar", "LoadLocalRecords",
                                             "RequestHomeAssets"}));
  EXPECT_TRUE(log.Contains("*lice  userID:42")) << "the identity logged by its last four characters";
  EXPECT_FALSE(log.Contains("tok-1")) << "the token must not be logged";
}

TEST_F(GameManagerTest, AFailedLoginShowsThePromptWithTheServersMessageAndKeepsTheUser) {
  game->DecodeLoginResult(Success("tok-1"));
  // Drops the entries of the successful login, so the comparison shows what the failed one does by
  // itself.
  calls.clear();
  LoginResult failed;
  failed.info = "验证码错误";
  game->DecodeLoginResult(failed);
  EXPECT_EQ(calls, (std::vector<std::string>{"ShowLoginPanel", "SetLoginError:验证码错误"}));
  ASSERT_TRUE(game->IsLogined());
  EXPECT_EQ(game->M_User->M_Name, "alice");
}

TEST_F(GameManagerTest, GameStartWithoutAStoredTokenShowsTheLoginPrompt) {
  game->OnGameStart();
  // Without a token the local records and the home assets are still loaded, and the login panel is
  // asked for only after them.
  EXPECT_EQ(calls, (std::vector<std::string>{"LoadLocalRecords", "RequestHomeAssets", "ShowLoginPanel"}));
}

TEST_F(GameManagerTest, EixtUserForgetsTheUserAndDeletesTheToken) {
  game->DecodeLoginResult(Success("tok-1"));
  game->EixtUser();
  EXPECT_FALSE(game->IsLogined());
  EXPECT_FALSE(prefs->HasKey("MirelUser_yp"));
}

TEST_F(GameManagerTest, UnwiredHooksLogAndDoNothing) {
  // Empties the instance slot so that the second manager can register itself while the fixture's
  // own is still alive.
  GameManager::Instance = nullptr;
  GameManager plain(*prefs);
  LogCapture log;
  plain.DecodeLoginResult(Success("tok"));
  EXPECT_FALSE(log.Contains("ShowLoginPanel")) << "a stored token needs no prompt";
  EXPECT_TRUE(log.Contains("OnLoginSuccess is not wired"));
  EXPECT_TRUE(log.Contains("RequestHomeAssets is not wired"));
  EXPECT_TRUE(plain.IsLogined());
}

TEST_F(GameManagerTest, GlassAngleReadsTheHostVectorAndKeepsTheLastOneWhenNoneComes) {
  GameManager::Instance = nullptr;
  auto hooks = std::make_unique<GameManagerFunctionHooks>();
  // A quarter turn about y with the scalar part last: the sine and the cosine of 45 degrees are
  // both about 0.7071.
  std::optional<std::array<float, 4>> next = std::array<float, 4>{0, 0.70710678f, 0, 0.70710678f};
  hooks->getRotationVector = [&] { return next; };
  GameManager glasses(*prefs, std::move(hooks));
  const Vec3 first = glasses.GlassAngle();
  EXPECT_EQ(glasses.rot, *next);
  // The hook captured next by reference, so from here it reports no vector and the second angle
  // has to come from the one kept before.
  next.reset();
  const Vec3 again = glasses.GlassAngle();
  EXPECT_EQ(again, first);
  const Vec3 identity = GameManager::ComputeGlassAngle({0, 0, 0, 1}).euler;
  // At least one axis must differ from the identity rotation. Otherwise a computation that ignored
  // its input would also return equal angles twice and pass the check above.
  EXPECT_FALSE(std::abs(first.y - identity.y) < 1e-3f && std::abs(first.z - identity.z) < 1e-3f &&
               std::abs(first.x - identity.x) < 1e-3f);
}

TEST_F(GameManagerTest, AnAvatarArrivingAfterTheObjectIsGoneIsIgnored) {
  game->DecodeLoginResult(Success("tok"));
  // Copied out before the reset, because the manager owns the hooks and recording points to
  // nothing valid once it is gone.
  auto late = recording->avatar;
  const TaskOwnerWeak owner = recording->avatarOwner;
  ASSERT_FALSE(owner.expired()) << "the avatar is asked for on the object's behalf";
  game.reset();
  EXPECT_TRUE(owner.expired()) << "the request's owner ends with the object";
  Scene scene;
  // Without the guard this is a use after free, which the sanitizer build reports.
  late(scene.CreateNode("Avatar"));
  SUCCEED();
}

TEST_F(GameManagerTest, SetAvatarWithoutAModelLogsAndDoesNothing) {
  LogCapture log;
  game->SetAvatar(nullptr);
  EXPECT_TRUE(log.Contains("模型为空"));
}

TEST_F(GameManagerTest, TheAvatarDeliveredAfterLoginIsPlacedUnderTheRoot) {
  Scene scene;
  Node* root = scene.CreateNode("AvatarRoot");
  Node* model = scene.CreateNode("Avatar");
  // The root is set before delivery, since the model is placed when the avatar callback runs and
  // not during the login itself.
  game->testRoot = root->Handle();
  game->DecodeLoginResult(Success("tok"));
  ASSERT_TRUE(recording->avatar);
  LogCapture log;
  recording->avatar(model);
  EXPECT_EQ(model->Parent(), root);
  EXPECT_EQ(model->anchoredPosition, (Vec2{0, -1}));
  EXPECT_EQ(model->localScale, (Vec3{3, 3, 3}));
  EXPECT_NEAR(model->localRotation.y, 180.0f, 1e-3f);
  EXPECT_NEAR(model->localRotation.x, 0.0f, 1e-3f);
  EXPECT_TRUE(log.Contains("设置模型位置"));
  EXPECT_TRUE(log.Contains("模型名字Avatar"));
}

}  // namespace
}  // namespace mirel
