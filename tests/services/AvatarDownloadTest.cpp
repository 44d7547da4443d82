// The avatar package: opening our package format, and downloading it from the reference server
// so that "Avatar.lk" is replaced only by a complete package and a failed download keeps the
// earlier one whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "LoginServerFixture.h"
#include "core/GameManager.h"
#include "platform/files/Files.h"
#include "platform/image/Picture.h"
#include "platform/image/PictureCodec.h"
#include "platform/image/PictureDecoder.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "services/AvatarHandler.h"
#include "services/DownloadAvatar.h"
#include "services/LoginHandler.h"

namespace mirel {
namespace {

using Json = nlohmann::ordered_json;

// Makes a one-colour 2 by 2 PNG as Base64 text. The size matters: one test expects a sprite 2
// wide, and another sets a picture limit of 1 that this must exceed.
std::string PngBase64(uint32_t rgba) {
  auto png = PictureCodec::EncodePng(*Picture::Filled(2, 2, rgba, "test"));
  // EXPECT rather than ASSERT, because a fatal check can't be used in a function that returns a
  // value.
  EXPECT_TRUE(png) << png.error;
  return LoginHandler::Base64(png.bytes);
}

// A package in the server's format: a root image with a badge child; `padding` makes it larger.
Json Package(const std::string& name, size_t padding = 0) {
  // Equal arguments give equal bytes from dump(), and tests rely on that when they compare the
  // stored file with a second Package(...).dump(). Padding is added as spaces to the name, so a
  // larger package is still a valid one.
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
  // ParsePackage works on text in memory, so neither a file nor a server is needed here; the
  // second argument is just a name for the source.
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
  // The child's picture is looked up in the same pictures table as the root's, so both nodes must
  // end up with a sprite.
  EXPECT_NE(badge->GetComponent<Image>()->sprite, nullptr);
  EXPECT_NEAR(badge->GetComponent<Image>()->color.g, 0.5f, 0.01f);
}

TEST(AvatarPackageTest, BrokenPackagesAreRefusedNamingTheFault) {
  struct Case {
    const char* what;
    // Makes one change to a fresh valid package, so that a refusal has a single cause.
    std::function<void(Json&)> spoil;
    const char* mentions;
  };
  // The text in the last column must appear in the error. For the erased badge picture that is the
  // path of the node using it, Avatar/Badge, so the message leads to the place in the layout.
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
  // Text cut off in the middle and a root that is an array, not an object, are checked for refusal
  // alone, not for the wording of the error.
  EXPECT_FALSE(DownloadAvatar::ParsePackage("{\"format\":", "test.lk"));
  EXPECT_FALSE(DownloadAvatar::ParsePackage("[]", "test.lk"));
}

// A flat package: a root with `children` children (each an image of the face picture).
Json FlatPackage(int children) {
  // The root counts as a node too: 999 children make exactly the 1000 allowed by default, and 1000
  // children make 1001. The badge picture stays in the package although no node uses it any more.
  Json package = Package("flat");
  package["root"]["children"] = Json::array();
  for (int i = 0; i < children; ++i) {
    package["root"]["children"].push_back(
        Json{{"name", "N" + std::to_string(i)}, {"components", Json::parse(R"([{"type":"image","picture":"face"}])")}});
  }
  return package;
}

// A package whose nodes nest `levels` deep below the root.
Json DeepPackage(int levels) {
  Json package = Package("deep");
  Json node = Json{{"name", "Leaf"}};
  // Builds from the inside out, each pass wrapping the chain so far. DeepPackage(3) wraps Leaf in
  // L0, L1 and L2, so the root leads to L2, L1, L0 and then Leaf, a chain of five nodes.
  for (int i = 0; i < levels; ++i) node = Json{{"name", "L" + std::to_string(i)}, {"children", Json::array({node})}};
  package["root"]["children"] = Json::array({node});
  return package;
}

TEST(AvatarPackageTest, APackageBeyondItsBoundsIsRefusedNamingTheBound) {
  // Tight in each respect, so a case that aims at one bound must loosen the others that would trip
  // first. The five-node case, for example, resets the picture limits and raises maxBytes to 1 MiB
  // so that the node count is what gets reported.
  AvatarLimits small;
  small.maxNodes = 4;
  small.maxDepth = 3;
  small.maxBytes = 4096;
  small.maxPictures = 2;
  small.pictures = {1, 1, 1};
  struct Case {
    const char* what;
    // Held as text rather than Json, because one case is 100,000 nested brackets and no package at
    // all. Its error must name the depth, so nesting is bounded before the contents are judged.
    std::string text;
    // Empty braces mean the default limits. The oversized package also breaks the 1 by 1 picture
    // limit of small, yet the byte count must be the fault named, so size is checked before
    // pictures.
    AvatarLimits limits;
    const char* mentions;  // nullptr: it opens
  } cases[] = {
      {"1,001 nodes against the default bound", FlatPackage(1000).dump(), {}, "more than 1000 nodes"},
      {"1,000 nodes open", FlatPackage(999).dump(), {}, nullptr},
      {"five nodes against a bound of four", FlatPackage(4).dump(), [&] { auto l = small; l.pictures = {}; l.maxBytes = 1 << 20; return l; }(), "more than 4 nodes"},
      {"nesting deeper than the bound", DeepPackage(3).dump(), [&] { auto l = AvatarLimits{}; l.maxDepth = 3; return l; }(), "deeper than 3 levels"},
      {"nesting of 100,000 levels", std::string(100000, '[') + std::string(100000, ']'), {}, "deeper than 32 levels"},
      {"more bytes than the bound", Package("a", 5000).dump(), small, "more than the 4096 allowed"},
      {"a picture larger than the bound", Package("a").dump(), [&] { auto l = AvatarLimits{}; l.pictures = {1, 1, 1}; return l; }(), "beyond the limit"},
      {"more pictures than the bound", Package("a").dump(), [&] { auto l = AvatarLimits{}; l.maxPictures = 1; return l; }(), "2 pictures, more than the 1 allowed"},
  };
  for (const Case& c : cases) {
    const AvatarPackage opened = DownloadAvatar::ParsePackage(c.text, "test.lk", c.limits);
    // One check serves both outcomes: a case without a text to mention must open, and the others
    // must not.
    EXPECT_EQ(bool(opened), c.mentions == nullptr) << c.what << ": " << opened.error;
    // Guarded because find() must not be given a null pointer.
    if (c.mentions) {
      EXPECT_NE(opened.error.find(c.mentions), std::string::npos) << c.what << ": " << opened.error;
    }
  }
}

// Plays both ends of a download: Serve() puts files into the running server's media folder,
// Download() fetches them through transport_, and Stored() reads what the client kept in
// portalData_. The bare scene root stands for the scene in which the model is placed.
class AvatarDownloadTest : public LoginServerFixture {
 protected:
  void SetUp() override {
    // Has to come first, since Context(), DataDir() and transport_ used below belong to the base
    // fixture.
    LoginServerFixture::SetUp();
    portalData_ = DataDir() / "portal";
    std::filesystem::create_directories(portalData_);
    std::filesystem::create_directories(Context().MediaDir() / "avatars");
    sceneRoot_ = Node::CreateDetached("Scene");
    download_ = std::make_unique<DownloadAvatar>(transport_, portalData_);
    download_->SetSceneRoot(sceneRoot_.get());
  }
  void TearDown() override {
    // Released in reverse order of creation: download_ was given the transport and a raw pointer
    // to the scene root, so it goes while both still exist.
    download_.reset();
    sceneRoot_.reset();
    LoginServerFixture::TearDown();
  }

  void Serve(const std::string& relative, const std::string& bytes) {
    // Replaces a file of the same name. The stream does not create folders, which is why SetUp
    // makes avatars beforehand.
    std::ofstream(Context().MediaDir() / relative, std::ios::binary) << bytes;
  }
  std::string Url(const std::string& relative) { return Base() + "/files/" + relative; }
  std::string Stored() {
    auto bytes = Files::ReadFile(download_->AvatarFile());
    // The marker can't equal a package, so a comparison with a missing file fails with a readable
    // message.
    return bytes ? bytes.Value() : "<none>";
  }

  // Runs one download; the model handed over, or nullptr when none was.
  Node* Download(const std::string& url) {
    Node* model = nullptr;
    bool called = false;
    // The callback writes to locals of this method, so the method has to wait for the download to
    // finish before it returns.
    download_->DownloadAvatar_(owner_, url, [&](Node* m) {
      model = m;
      called = true;
    });
    Await([&] { return download_->Pending() == 0; });
    // Holds for every download made here: with no model to show the callback is not run at all,
    // instead of being run with nullptr.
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
  // The file holds the bytes as they were served, not the package written out again after parsing.
  EXPECT_EQ(Stored(), bytes);
  // No temporary file is left next to it.
  size_t entries = 0;
  // The one entry is the avatar file itself; a leftover temporary file would make it two.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(portalData_)) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(AvatarDownloadTest, SmallerPackageOverALargerOneLeavesExactlyTheNewBytes) {
  // The first file is about 200,000 bytes longer than the second. Writing over it without cutting
  // it short would leave its tail behind the new package.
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
  // The case without a server must stay last, because StopServer() is not undone. The addresses
  // are built here, while the server is still running.
  const Case cases[] = {
      {"404", Url("avatars/missing.lk"), false},
      {"bytes that are not a package", Url("avatars/not-a-package.lk"), false},
      {"no server", Url("avatars/Avatar.lk"), true},
  };
  for (const Case& c : cases) {
    // Written again in each round, so that no case depends on what the one before left on disk.
    ASSERT_TRUE(Files::WriteFileAtomic(download_->AvatarFile(), earlier)) << c.what;
    if (c.stopServer) StopServer();
    // Emptied so that the message checked below can't come from an earlier round.
    log_.Clear();
    Node* model = Download(c.url);
    EXPECT_EQ(Stored(), earlier) << c.what;
    // A failed download still delivers a model. In the first round nothing has been shown yet, so
    // it can only come from the file written above.
    ASSERT_NE(model, nullptr) << c.what << ": the earlier avatar is opened";
    EXPECT_EQ(model->Name(), "Avatar") << c.what;
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "the earlier avatar is kept")) << c.what;
  }
}

TEST_F(AvatarDownloadTest, EveryLoginReplacesTheAvatarShownBeforeInsteadOfAddingOne) {
  Serve("avatars/a.lk", Package("a").dump());
  Serve("avatars/b.lk", Package("b").dump());
  Node* first = Download(Url("avatars/a.lk"));
  ASSERT_NE(first, nullptr);
  // The handle can be asked whether its node still exists. The raw pointer first must not be
  // followed once the second download has replaced the node.
  NodeHandle firstHandle = first->Handle();
  Node* second = Download(Url("avatars/b.lk"));
  ASSERT_NE(second, nullptr);
  // Going back to the first package must also replace the shown model, not merely leave it when
  // the address was seen before.
  Node* third = Download(Url("avatars/a.lk"));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(firstHandle.Get(), nullptr) << "the earlier copy is destroyed";
  EXPECT_EQ(sceneRoot_->ChildCount(), 1) << "one avatar, however many logins";
  EXPECT_EQ(download_->Shown(), third);
}

TEST_F(AvatarDownloadTest, AHostilePackageIsRefusedLoggedNeverStoredAndTheShownAvatarStays) {
  const std::string good = Package("good").dump();
  Serve("avatars/good.lk", good);
  // That is 5001 nodes with the root, well over the default bound of 1000, though the JSON itself
  // is valid.
  Serve("avatars/hostile.lk", FlatPackage(5000).dump());
  Node* shown = Download(Url("avatars/good.lk"));
  ASSERT_NE(shown, nullptr);
  log_.Clear();
  Node* after = Download(Url("avatars/hostile.lk"));
  // Comparing pointers shows that the very same node is handed over, not a new copy opened from
  // the stored file.
  EXPECT_EQ(after, shown) << "the avatar shown before is handed over again";
  EXPECT_EQ(sceneRoot_->ChildCount(), 1);
  EXPECT_EQ(Stored(), good) << "the refused package is not kept for later runs";
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "more than 1000 nodes"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "the earlier avatar is kept"));
}

TEST_F(AvatarDownloadTest, WithAWorkerThePackageIsOpenedOffTheFrameAndDeliveredInALaterPump) {
  // Declared before offFrame, which gets its address, so it is destroyed after it.
  PictureDecoder worker(1);
  DownloadAvatar offFrame(transport_, portalData_, &worker);
  offFrame.SetSceneRoot(sceneRoot_.get());
  Serve("avatars/Avatar.lk", Package("米粒").dump());
  // Pumps the transport and the worker, bounded in real seconds.
  auto settle = [&](const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both pumps are needed: the transport brings in the bytes, and the worker's pump brings back
    // the opened package. Without either one the download would stay pending until the time runs
    // out.
    while (!done() && std::chrono::steady_clock::now() < until) {
      transport_.Pump();
      worker.Pump();
      // Waits on the transport while it has work; otherwise a short sleep gives the worker time
      // without spinning.
      if (transport_.Pending() > 0) transport_.Wait(std::chrono::milliseconds(10));
      else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  Node* model = nullptr;
  offFrame.DownloadAvatar_(owner_, Url("avatars/Avatar.lk"), [&](Node* m) { model = m; });
  ASSERT_TRUE(settle([&] { return offFrame.Pending() == 0; }));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Parent(), sceneRoot_.get());
  EXPECT_EQ(Stored(), Package("米粒").dump());

  // The transport's answer alone delivers nothing: the package waits for the worker.
  model = nullptr;
  offFrame.DownloadAvatar_(owner_, Url("avatars/Avatar.lk"), [&](Node* m) { model = m; });
  // Await() knows nothing of this local worker and so never pumps it. Even if the package is
  // already open, its result can't reach the callback, and model must still be null on the next
  // line.
  ASSERT_TRUE(Await([&] { return worker.Pending() > 0; }));
  EXPECT_EQ(model, nullptr);
  ASSERT_TRUE(settle([&] { return offFrame.Pending() == 0; }));
  EXPECT_NE(model, nullptr);
  // Two deliveries leave one child, so the replacing of the earlier avatar works on this path as
  // well.
  EXPECT_EQ(sceneRoot_->ChildCount(), 1);
}

TEST_F(AvatarDownloadTest, FailedDownloadWithNoEarlierAvatarDeliversNothing) {
  // Nothing is stored and nothing has been shown, so there is no avatar to fall back on.
  EXPECT_EQ(Download(Url("avatars/missing.lk")), nullptr);
  EXPECT_FALSE(Files::Exists(download_->AvatarFile()));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "no avatar to show"));
}

TEST_F(AvatarDownloadTest, AvatarRequestOfALoggedInUserFetchesTheServersPackageIntoTheAvatarRoot) {
  Serve("avatars/Avatar.lk", Package("米粒").dump());
  // The request needs a logged-in user, and the token stored here is what makes it one; the next
  // test leaves it out and is refused.
  prefs_->SetString(ProjectConfig::UserKey, TokenFor("13800138000"));
  GameManager game(*prefs_);
  game.testRoot = sceneRoot_->Handle();  // the scene root doubles as the avatar's parent here
  Node* placed = nullptr;
  // Goes the whole way from the avatar request through the download to the placing of the model in
  // the game.
  AvatarHandler::GetAvatarInfo(owner_, [&](Node* model) {
    game.SetAvatar(model);
    placed = model;
  });
  ASSERT_TRUE(Await([&] { return placed != nullptr; }));
  EXPECT_EQ(placed->Parent(), sceneRoot_.get());
  // The package names no scale, so the 3 is put on by the client.
  EXPECT_EQ(placed->localScale.x, 3);
  // Stored() reads the file of download_, so the handler's download must have ended up in that
  // same place.
  EXPECT_EQ(Stored(), Package("米粒").dump());
}

TEST_F(AvatarDownloadTest, AvatarRequestWithoutATokenIsRefusedAndFetchesNothing) {
  bool called = false;
  AvatarHandler::GetAvatarInfo(owner_, [&](Node*) { called = true; });
  // Lets outstanding work finish before the flag is read, so that a late callback would still be
  // noticed.
  Drain();
  EXPECT_FALSE(called);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "AvatarHandler: the avatar request was refused"));
}

}  // namespace
}  // namespace mirel
