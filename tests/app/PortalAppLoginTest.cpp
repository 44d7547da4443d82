// The portal's wiring against the reference content server: the desktop host's login runs the
// signed server login, the token is stored, the user is known, and the avatar package lands
// under the avatar root. Nothing is typed.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/PortalApp.h"
#include "core/GameManager.h"
#include "core/ProjectConfig.h"
#include "core/SDKManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "server/ServerFixture.h"
#include "shell/UIManager.h"
#include "status/SpriteCacheManager.h"
#include "status/SpriteMgr.h"

namespace mirel {
namespace {

class PortalAppLoginTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    SDKManager::UserId.clear();
  }
  void TearDown() override {
    SDKManager::UserId.clear();
    ProjectConfig::RestoreDefaults();
    ServerFixture::TearDown();
  }

  // Steps the engine (1/60 s a frame) with a little real time for the network, until `done`.
  static bool StepUntil(Engine& engine, const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i) {
      engine.Step(1.0f / 60);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

TEST_F(PortalAppLoginTest, TheHostsLoginLogsInStoresTheTokenAndPlacesTheAvatar) {
  // The server's avatar package (the demo media generator is not run for tests).
  std::filesystem::create_directories(Context().MediaDir() / "avatars");
  std::ofstream(Context().MediaDir() / "avatars" / "Avatar.lk") << R"({"format":"mirel-avatar","version":1,"name":"demo",
    "root":{"name":"Model","rect":{"sizeDelta":[256,256]},"components":[{"type":"image","color":[1,1,1,1]}],"children":[]},
    "pictures":{}})";
  auto folder = DataFolder::Open(DataDir() / "portal");
  ASSERT_TRUE(folder) << folder.Error();
  Engine engine;
  PortalAppOptions options;
  options.config.server = "http://127.0.0.1:" + std::to_string(Port());
  options.host.user = "13900001111";
  LogCapture log;
  PortalApp app(engine, folder.Value(), options);

  ASSERT_TRUE(StepUntil(engine, [] { return GameManager::Instance && GameManager::Instance->IsLogined(); }));
  EXPECT_NE(SpriteCacheManager::Instance, nullptr);
  ASSERT_NE(SpriteMgr::instance, nullptr);
  EXPECT_TRUE(SpriteMgr::instance->selectSprite) << "the highlight pictures are loaded";

  const UserInfo& user = *GameManager::Instance->M_User;
  EXPECT_FALSE(user.M_Id.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "login: logged in as " + user.M_Name + " (id " + user.M_Id + ")"));
  EXPECT_EQ(user.M_Name, "13900001111") << "the server names a new member by the phone";
  EXPECT_FALSE(log.Contains(GameManager::Instance->UserToken)) << "the token never reaches the log";
  EXPECT_FALSE(app.Parts().manager->LoginPromptShown());

  // The avatar package is downloaded, kept as Avatar.lk and its model placed.
  Node* avatarRoot = engine.GetScene().Root(Canvas::Glasses).FindChild("Main/Avatar");
  ASSERT_NE(avatarRoot, nullptr);
  ASSERT_TRUE(StepUntil(engine, [&] { return avatarRoot->ChildCount() > 0; }));
  EXPECT_TRUE(std::filesystem::exists(folder.Value().Root() / "Avatar.lk"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "设置模型位置"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace mirel
