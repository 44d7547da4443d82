// The avatar package: opening our package format, and downloading it from the reference server
// so that "Avatar.lk" is replaced only by a complete package and a failed download keeps the
// earlier one whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LoginServerFixture.h"
#include "core/GameManager.h"
#include "platform/files/Files.h"
#include "platform/image/Picture.h"
#include "platform/image/PictureCodec.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "services/AvatarHandler.h"
#include "services/DownloadAvatar.h"
#include "services/LoginHandler.h"

namespace mirel {
namespace {

using Json = nlohmann::ordered_json;

std::string PngBase64(uint32_t rgba) {
  auto png = PictureCodec::EncodePng(*Picture::Filled(2, 2, rgba, "test"));
  EXPECT_TRUE(png) << png.error;
  return LoginHandler::Base64(png.bytes);
}

// A package in the server's format: a root image with a badge child; `padding` makes it larger.
Json Package(const std::string& name, size_t padding = 0) {
  Json package;
  package["format"] = "mirel-avatar";
  package["version"] = 1;
  package["name"] = name + std::string(padding, ' ');
  package["root"] = Json::parse(R"({
    "name":"Avatar",
    "rect":{"anchorMin":[0.5,0.5],"anchorMax":[0.5,0.5],"pivot":[0.5,0.5],"anchoredPosition":[0,0],"sizeDelta":[256,256]},
    "components":[{"type":"image","picture":"face","color":[1,1,1,1]}],
    "children":[{"name":"Badge","rect":{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"anchoredPosition":[0,24],"sizeDelta":[192,48]},
                 "components":[{"type":"image","picture":"badge","color":[1,0.5,0,1]}],"children":[]}]})");
  package["pictures"]["face"] = {{"type", "png"}, {"data", PngBase64(0xFF0000FF)}};
  package["pictures"]["badge"] = {{"type", "png"}, {"data", PngBase64(0x00FF00FF)}};
  return package;
}

TEST(AvatarPackageTest, PackageOpensAsTheLayoutSubtreeWithItsPictures) {
  const AvatarPackage package = DownloadAvatar::ParsePackage(Package("米粒").dump(), "test.lk");
  ASSERT_TRUE(package) << package.error;
  EXPECT_EQ(package.name, "米粒");
  EXPECT_EQ(package.model->Name(), "Avatar");
  const Image* face = package.model->GetComponent<Image>();
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->sprite, nullptr);
  EXPECT_EQ(face->sprite->Width(), 2);
  Node* badge = package.model->FindChild("Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->sizeDelta.x, 192);
  ASSERT_NE(badge->GetComponent<Image>(), nullptr);
  EXPECT_NE(badge->GetComponent<Image>()->sprite, nullptr);
  EXPECT_NEAR(badge->GetComponent<Image>()->color.g, 0.5f, 0.01f);
}

TEST(AvatarPackageTest, BrokenPackagesAreRefusedNamingTheFault) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* mentions;
  };
  const Case cases[] = {
      {"another format", [](Json& p) { p["format"] = "zip"; }, "format"},
      {"another version", [](Json& p) { p["version"] = 2; }, "version"},
      {"no root", [](Json& p) { p.erase("root"); }, "root"},
      {"a picture not in the package", [](Json& p) { p["pictures"].erase("badge"); }, "Avatar/Badge"},
      {"picture data not Base64", [](Json& p) { p["pictures"]["face"]["data"] = "***"; }, "face"},
      {"picture data not a picture", [](Json& p) { p["pictures"]["face"]["data"] = "aGVsbG8="; }, "face"},
      {"unknown rect member", [](Json& p) { p["root"]["rect"]["depth"] = 1; }, "depth"},
      {"colour out of range", [](Json& p) { p["root"]["components"][0]["color"] = {2, 0, 0, 1}; }, "color"},
      {"unknown component", [](Json& p) { p["root"]["components"][0]["type"] = "Mesh"; }, "Mesh"},
  };
  for (const Case& c : cases) {
    Json package = Package("a");
    c.spoil(package);
    const AvatarPackage opened = DownloadAvatar::ParsePackage(package.dump(), "test.lk");
    EXPECT_FALSE(opened) << c.what;
    EXPECT_NE(opened.error.find(c.mentions), std::string::npos) << c.what << ": " << opened.error;
  }
  EXPECT_FALSE(DownloadAvatar::ParsePackage("{\"format\":", "test.lk"));
  EXPECT_FALSE(DownloadAvatar::ParsePackage("[]", "test.lk"));
}

class AvatarDownloadTest : public LoginServerFixture {
 protected:
  void SetUp() override {
    LoginServerFixture::SetUp();
    portalData_ = DataDir() / "portal";
    std::filesystem::create_directories(portalData_);
    std::filesystem::create_directories(Context().MediaDir() / "avatars");
    sceneRoot_ = Node::CreateDetached("Scene");
    download_ = std::make_unique<DownloadAvatar>(transport_, portalData_);
    download_->SetSceneRoot(sceneRoot_.get());
  }
  void TearDown() override {
    download_.reset();
    sceneRoot_.reset();
    LoginServerFixture::TearDown();
  }

  void Serve(const std::string& relative, const std::string& bytes) {
    std::ofstream(Context().MediaDir() / relative, std::ios::binary) << bytes;
  }
  std::string Url(const std::string& relative) { return Base() + "/files/" + relative; }
  std::string Stored() {
    auto bytes = Files::ReadFile(download_->AvatarFile());
    return bytes ? bytes.Value() : "<none>";
  }

  // Runs one download; the model handed over, or nullptr when none was.
  Node* Download(const std::string& url) {
    Node* model = nullptr;
    bool called = false;
    download_->DownloadAvatar_(owner_, url, [&](Node* m) {
      model = m;
      called = true;
    });
    Await([&] { return download_->Pending() == 0; });
    EXPECT_EQ(called, model != nullptr);
    return model;
  }

  std::filesystem::path portalData_;
  std::shared_ptr<Node> sceneRoot_;
  std::unique_ptr<DownloadAvatar> download_;
};

TEST_F(AvatarDownloadTest, DownloadStoresThePackageAndHandsALiveCopyOfItsModel) {
  const std::string bytes = Package("米粒").dump();
  Serve("avatars/Avatar.lk", bytes);
  Node* model = Download(Url("avatars/Avatar.lk"));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Name(), "Avatar");
  EXPECT_EQ(model->Parent(), sceneRoot_.get()) << "the copy lives in the scene";
  EXPECT_NE(model->FindChild("Badge"), nullptr);
  EXPECT_EQ(Stored(), bytes);
  // No temporary file is left next to it.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(portalData_)) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(AvatarDownloadTest, SmallerPackageOverALargerOneLeavesExactlyTheNewBytes) {
  const std::string large = Package("large", 200000).dump();
  const std::string small = Package("small").dump();
  Serve("avatars/large.lk", large);
  Serve("avatars/small.lk", small);
  ASSERT_NE(Download(Url("avatars/large.lk")), nullptr);
  ASSERT_EQ(Stored(), large);
  ASSERT_NE(Download(Url("avatars/small.lk")), nullptr);
  EXPECT_EQ(Stored(), small);
}

TEST_F(AvatarDownloadTest, FailedDownloadKeepsTheEarlierAvatarWholeAndStillShowsIt) {
  const std::string earlier = Package("earlier").dump();
  Serve("avatars/not-a-package.lk", "{\"format\":\"mirel-avatar\",\"version\":1,\"root\":");
  struct Case {
    const char* what;
    std::string url;
    bool stopServer;
  };
  const Case cases[] = {
      {"404", Url("avatars/missing.lk"), false},
      {"bytes that are not a package", Url("avatars/not-a-package.lk"), false},
      {"no server", Url("avatars/Avatar.lk"), true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Files::WriteFileAtomic(download_->AvatarFile(), earlier)) << c.what;
    if (c.stopServer) StopServer();
    log_.Clear();
    Node* model = Download(c.url);
    EXPECT_EQ(Stored(), earlier) << c.what;
    ASSERT_NE(model, nullptr) << c.what << ": the earlier avatar is opened";
    EXPECT_EQ(model->Name(), "Avatar") << c.what;
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "the earlier avatar is kept")) << c.what;
  }
}

TEST_F(AvatarDownloadTest, FailedDownloadWithNoEarlierAvatarDeliversNothing) {
  EXPECT_EQ(Download(Url("avatars/missing.lk")), nullptr);
  EXPECT_FALSE(Files::Exists(download_->AvatarFile()));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "no avatar to show"));
}

TEST_F(AvatarDownloadTest, AvatarRequestOfALoggedInUserFetchesTheServersPackageIntoTheAvatarRoot) {
  Serve("avatars/Avatar.lk", Package("米粒").dump());
  prefs_->SetString(ProjectConfig::UserKey, TokenFor("13800138000"));
  GameManager game(*prefs_);
  game.testRoot = sceneRoot_->Handle();  // the scene root doubles as the avatar's parent here
  Node* placed = nullptr;
  AvatarHandler::GetAvatarInfo(owner_, [&](Node* model) {
    game.SetAvatar(model);
    placed = model;
  });
  ASSERT_TRUE(Await([&] { return placed != nullptr; }));
  EXPECT_EQ(placed->Parent(), sceneRoot_.get());
  EXPECT_EQ(placed->localScale.x, 3);
  EXPECT_EQ(Stored(), Package("米粒").dump());
}

TEST_F(AvatarDownloadTest, AvatarRequestWithoutATokenIsRefusedAndFetchesNothing) {
  bool called = false;
  AvatarHandler::GetAvatarInfo(owner_, [&](Node*) { called = true; });
  Drain();
  EXPECT_FALSE(called);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "AvatarHandler: the avatar request was refused"));
}

}  // namespace
}  // namespace mirel
