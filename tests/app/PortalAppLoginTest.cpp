// The portal's wiring against the reference content server: the desktop host's login runs the
// signed server login, the token is stored, the user is known, and the avatar package lands
// under the avatar root. Nothing is typed.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "PortalServerFixture.h"
#include "app/PortalApp.h"
#include "core/GameManager.h"
#include "core/ProjectConfig.h"
#include "core/SDKManager.h"
#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"
#include "platform/log/SecretMask.h"
#include "platform/prefs/PreferenceStore.h"
#include "shell/UIManager.h"
#include "home/UI_MainPanel.h"
#include "imagecache/SpriteCacheManager.h"
#include "imagecache/SpriteMgr.h"

namespace mirel {
namespace {

class PortalAppLoginTest : public PortalServerFixture {};

TEST_F(PortalAppLoginTest, TheHostsLoginLogsInStoresTheTokenAndPlacesTheAvatar) {
  DataFolder folder = PortalFolder();
  Engine engine;
  PortalAppOptions options = Options();
  options.host.user = "13900001111";
  LogCapture log;
  PortalApp app(engine, folder, options);

  ASSERT_TRUE(StepUntil(engine, [] { return GameManager::Instance && GameManager::Instance->IsLogined(); }));
  EXPECT_NE(SpriteCacheManager::Instance, nullptr);
  ASSERT_NE(SpriteMgr::instance, nullptr);
  EXPECT_TRUE(SpriteMgr::instance->selectSprite) << "the highlight pictures are loaded";

  const UserInfo& user = *GameManager::Instance->M_User;
  EXPECT_FALSE(user.M_Id.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "login: logged in as " + MaskIdentity(user.M_Name) + " (id " + user.M_Id + ")"));
  EXPECT_EQ(user.M_Name, "13900001111") << "the server names a new member by the phone";
  EXPECT_FALSE(log.Contains(GameManager::Instance->UserToken)) << "the token never reaches the log";
  EXPECT_FALSE(app.Parts().manager->LoginPromptShown());

  // The avatar package is downloaded, kept as Avatar.lk and its model placed.
  Node* avatarRoot = engine.GetScene().Root(Canvas::Glasses).FindChild("Main/Avatar");
  ASSERT_NE(avatarRoot, nullptr);
  ASSERT_TRUE(StepUntil(engine, [&] { return avatarRoot->ChildCount() > 0; }));
  EXPECT_TRUE(std::filesystem::exists(folder.Root() / "Avatar.lk"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "设置模型位置"));
  // The filled home page counted a view of this device (by its identifier, not by the user).
  ASSERT_TRUE(StepUntil(engine, [&] { return log.Contains("/userStatistical/addActiveNum/"); }));
  EXPECT_FALSE(log.Contains("addActiveNum/13900001111"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PortalAppLoginTest, ASecondHostLoginRefillsTheHomePageInPlaceAndReplacesTheAvatar) {
  DataFolder folder = PortalFolder();
  Engine engine;
  PortalApp app(engine, folder, Options());
  Node* avatarRoot = nullptr;
  ASSERT_TRUE(StepUntil(engine, [&] {
    avatarRoot = engine.GetScene().Root(Canvas::Glasses).FindChild("Main/Avatar");
    return app.Parts().home && app.Parts().home->IsEnter && avatarRoot && avatarRoot->ChildCount() == 1;
  }));
  UIManager* manager = app.Parts().manager;
  ASSERT_EQ(manager->StackCount(), 1);
  LogCapture log;
  HostRuntime::SendMessage("Login", R"({"user":"13900002222"})");
  // Both the home records and the avatar of the second login arrive.
  ASSERT_TRUE(StepUntil(engine, [&] {
    return log.Contains(LogLevel::Info, "首页推荐:") && log.Contains(LogLevel::Info, "设置模型位置");
  }));
  StepUntil(engine, [] { return false; }, 30);  // let anything left over land
  EXPECT_EQ(manager->StackCount(), 1) << "the home page is not pushed again";
  EXPECT_EQ(avatarRoot->ChildCount(), 1) << "one avatar after two logins";
}

// The home request fails twice (HTTP 500) and then answers.
class PortalAppHomeRetryTest : public PortalServerFixture {
 protected:
  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }
};

TEST_F(PortalAppHomeRetryTest, AFailedHomeRequestIsAskedAgainWithANoticeUntilTheHomePageShows) {
  httplib::Client client("127.0.0.1", Port());
  auto res = client.Post("/test/faults",
                         R"({"path":"/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged","fault":"500","times":2})",
                         "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  DataFolder folder = PortalFolder();
  Engine engine;
  LogCapture log;
  PortalApp app(engine, folder, Options());
  ASSERT_TRUE(StepUntil(engine, [&] { return app.MainStageLoaded(); }));
  UIManager* manager = app.Parts().manager;
  bool noticeSeen = false;
  // Real seconds bound the wait: two back-offs of 2 and 4 s of frame time, and the network.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until && !(app.Parts().home && app.Parts().home->IsEnter)) {
    engine.Step(1.0f / 60);
    noticeSeen = noticeSeen || manager->homeRequest.NoticeShown();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(app.Parts().home && app.Parts().home->IsEnter) << "the home page shows after all";
  EXPECT_TRUE(noticeSeen) << "the glasses told the user meanwhile";
  EXPECT_FALSE(manager->homeRequest.NoticeShown());
  EXPECT_EQ(manager->homeRequest.Attempts(), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "asking again in 2 s"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "asking again in 4 s"));
}

}  // namespace
}  // namespace mirel

namespace mirel {
namespace {

// The portal starts while nothing listens on its server's port; the server comes later on that
// same port (the fixture's first server is stopped to free a known port, then started again on it).
class PortalStartedBeforeItsServerTest : public PortalServerFixture {
 protected:
  void Configure(ServerSettings& settings) override {
    if (fixedPort_) settings.port = fixedPort_;
  }
  uint16_t fixedPort_ = 0;
};

TEST_F(PortalStartedBeforeItsServerTest, TheHostsLoginIsSentAgainWithANoticeUntilTheServerAnswers) {
  fixedPort_ = Port();
  const PortalAppOptions options = Options();  // pointed at the port while it is still known
  StopServer();
  DataFolder folder = PortalFolder();
  Engine engine;
  LogCapture log;
  PortalApp app(engine, folder, options);
  ASSERT_TRUE(StepUntil(engine, [&] { return app.MainStageLoaded(); }));
  // The login found no server, more than once: the glasses say so meanwhile.
  ASSERT_TRUE(StepUntil(engine, [&] {
    return log.Contains(LogLevel::Info, "(attempt 2); sending it again") &&
           log.Contains(LogLevel::Info, "weather: no attempts left");
  }));
  Node* notice = engine.GetScene().Root(Canvas::Glasses).FindChild("Main/UIRoot/LoginNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->ActiveInHierarchy());
  EXPECT_FALSE(GameManager::Instance->IsLogined());

  StartServer();
  ASSERT_EQ(Port(), fixedPort_);
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().home && app.Parts().home->IsEnter; }, 60))
      << "the login went through once the server answered, and the home page followed";
  EXPECT_TRUE(GameManager::Instance->IsLogined());
  EXPECT_FALSE(notice->ActiveSelf()) << "the notice goes with the answer";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "login: the server answered the login"));
  // The weather, whose stand-ins are the same server, comes too.
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().weather->Delivered(); }, 60));
}

}  // namespace
}  // namespace mirel
