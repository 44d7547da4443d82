#pragma once
// The reference content server in-process for the portal's wiring tests, with the pictures the
// demo media generator would make (it is not run for tests): a small picture for every poster,
// icon and screenshot the film and karaoke catalogues name, and an avatar package.

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/PortalApp.h"
#include "core/CallBackMgr.h"
#include "core/ProjectConfig.h"
#include "core/SDKManager.h"
#include "platform/engine/Engine.h"
#include "platform/files/DataFolder.h"
#include "platform/image/PictureCodec.h"
#include "server/ServerFixture.h"
#include "support/StepUntil.h"

namespace mirel {

class PortalServerFixture : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    SDKManager::UserId.clear();
    CallBackMgr::ClearAll();
    WriteMedia();
  }
  void TearDown() override {
    CallBackMgr::ClearAll();
    SDKManager::UserId.clear();
    ProjectConfig::RestoreDefaults();
    ServerFixture::TearDown();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port()); }

  // The portal's data folder beside the server's.
  DataFolder PortalFolder() {
    auto folder = DataFolder::Open(DataDir() / "portal");
    EXPECT_TRUE(folder) << folder.Error();
    return folder.Value();
  }
  // Options pointing the portal at this server, with the clips it plays recorded in sounds_.
  PortalAppOptions Options() {
    PortalAppOptions options;
    options.videoSound = false;  // no audio device in tests
    options.config.server = Base();
    options.playSound = [this](std::string_view clip, float) { sounds_.emplace_back(clip); };
    return options;
  }

  std::vector<std::string> sounds_;

  // Steps the engine (1/60 s a frame) with a little real time for the network, until `done`
  // (bounded by real seconds).
  static bool StepUntil(Engine& engine, const std::function<bool()>& done, double limitSeconds = kRealIoLimitSeconds) {
    return StepEngineUntil(engine, done, limitSeconds);
  }

 private:
  void WriteMedia() {
    std::string catalogue;
    for (const char* name : {"/demo/catalogue.json", "/demo/ktv_catalogue.json"}) {
      std::ifstream in(std::string(MIREL_ASSETS_DIR) + name);
      catalogue.append(std::istreambuf_iterator<char>(in), {});
    }
    const std::string png = PictureCodec::EncodePng(*Picture::Filled(30, 42, 0x3080C0FF, "poster")).bytes;
    const std::regex file(R"re("((posters|icons|shots)/[a-z_0-9]+\.(jpg|png))\\?")re");
    for (auto it = std::sregex_iterator(catalogue.begin(), catalogue.end(), file); it != std::sregex_iterator(); ++it) {
      auto path = Context().MediaDir() / (*it)[1].str();
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << png;
    }
    std::filesystem::create_directories(Context().MediaDir() / "avatars");
    std::ofstream(Context().MediaDir() / "avatars" / "Avatar.lk") << R"({"format":"mirel-avatar","version":1,
      "name":"demo","root":{"name":"Model","rect":{"sizeDelta":[256,256]},
      "components":[{"type":"image","color":[1,1,1,1]}],"children":[]},"pictures":{}})";
  }
};

}  // namespace mirel
