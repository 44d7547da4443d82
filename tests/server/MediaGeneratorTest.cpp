// The demo media generator (tools/demo/make-media.py, run through MediaGenerator) on a tiny
// manifest: every file exists afterwards and decodes as what its kind promises.

#include "server/MediaGenerator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "platform/log/Log.h"
#include "server/MemberRoutes.h"
#include "server/Signature.h"

namespace mirel {
namespace {

// Built from the source folder given at compile time, so the tests find the manifest from any
// working directory.
const std::filesystem::path kFixture =
    std::filesystem::path(MIREL_SOURCE_DIR) / "tests" / "server" / "fixtures" / "media-mini.json";

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What ffprobe says the duration of a media file is, in seconds (negative when it cannot tell).
double ProbeDuration(const std::filesystem::path& file) {
  // The csv=p=0 option leaves out the section name, so the output is the bare number that atof can
  // read.
  const std::string command =
      "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file.string() + "'";
  // With pclose as the deleter, the pipe is closed and the child process waited for on each way
  // out of the function.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return -1;
  std::array<char, 64> buffer{};
  // When ffprobe is not installed or cannot read the file, it prints nothing on standard output
  // and the result is -1, which is far from any expected length.
  if (!fgets(buffer.data(), buffer.size(), pipe.get())) return -1;
  return std::atof(buffer.data());
}

class MediaGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string; afterwards
    // that string is the name of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-media-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // A cleanup that fails neither throws nor fails a test that has already passed.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_;
};

TEST_F(MediaGeneratorTest, EveryKindIsWrittenInAFormThatDecodes) {
  const auto media = dir_ / "media";
  // One run takes several manifests; the files checked below come from the two together.
  ASSERT_TRUE(MediaGenerator::Run({kFixture, MediaGenerator::MemberManifest()}, media));

  struct Case {
    const char* file;
    // The opening bytes that identify the format. Comparing them catches a file that has the right
    // name but was written in another format.
    std::string magic;
  };
  const Case images[] = {
      {"posters/film_001.jpg", "\xff\xd8\xff"},
      {"shots/app_001_1.jpg", "\xff\xd8\xff"},
      {"icons/app_001.png", "\x89PNG\r\n\x1a\n"},
  };
  for (const auto& c : images) {
    const std::string bytes = ReadAll(media / c.file);
    EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.file;
  }
  for (const char* clip : {"clips/film_001_01.mp4", "songs/song_001.mp4"}) {
    // The length is compared with a tolerance, since encoded media seldom lasts exactly the number
    // of seconds asked for.
    EXPECT_NEAR(ProbeDuration(media / clip), 2.0, 0.25) << clip;
  }

  // The avatar package is a JSON document that carries its pictures inside as Base64 text, so each
  // one is decoded before its PNG header is checked.
  auto avatar = nlohmann::json::parse(ReadAll(media / kAvatarPackagePath), nullptr, false);
  ASSERT_TRUE(avatar.is_object());
  EXPECT_EQ(avatar["format"], "mirel-avatar");
  EXPECT_EQ(avatar["root"]["name"], "Avatar");
  for (const auto& [name, picture] : avatar["pictures"].items()) {
    auto png = Signature::Base64Decode(picture["data"].get<std::string>());
    ASSERT_TRUE(png) << name;
    EXPECT_EQ(png->substr(0, 4), "\x89PNG") << name;
  }
  // The first component refers to its picture by name, and that name has to be a key of the
  // pictures in the same package.
  EXPECT_TRUE(avatar["pictures"].contains(avatar["root"]["components"][0]["picture"].get<std::string>()));

  // Run and MissingFiles read the same manifest, so right after a successful run nothing may count
  // as missing.
  EXPECT_TRUE(MediaGenerator::MissingFiles({kFixture}, media).empty());
}

TEST_F(MediaGeneratorTest, ASecondRunKeepsTheFilesItFinds) {
  const auto media = dir_ / "media";
  const auto poster = media / "posters/film_001.jpg";
  std::filesystem::create_directories(poster.parent_path());
  // This text is no JPEG, so its survival shows that a file is kept because it exists, whatever it
  // contains.
  std::ofstream(poster) << "kept";
  ASSERT_TRUE(MediaGenerator::Run({kFixture}, media));
  EXPECT_EQ(ReadAll(poster), "kept");
  // Finding one file must not end the run: the others still have to be made, so that a half-filled
  // folder gets completed.
  EXPECT_TRUE(std::filesystem::is_regular_file(media / "icons/app_001.png"));
  // No temporary files are left beside the results.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(media)) {
    // rfind with position 0 looks only at the start of the name, so npos means the name does not
    // begin with the temporary prefix.
    EXPECT_EQ(entry.path().filename().string().rfind(".make-media", 0), std::string::npos) << entry.path();
  }
}

TEST_F(MediaGeneratorTest, MissingFilesListsWhatTheManifestNamesAndTheFolderLacks) {
  const auto media = dir_ / "media";
  std::filesystem::create_directories(media / "posters");
  std::ofstream(media / "posters/film_001.jpg") << "x";
  auto missing = MediaGenerator::MissingFiles({kFixture}, media);
  // The fixture manifest names five files; with the poster in place, four are left.
  EXPECT_EQ(missing.size(), 4u);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "posters/film_001.jpg"), 0);

  LogCapture log;
  // An unreadable manifest gives the same empty list as a complete folder. The error in the log is
  // what tells the two apart, so it is checked as well.
  EXPECT_TRUE(MediaGenerator::MissingFiles({dir_ / "absent.json"}, media).empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "absent.json"));
}

TEST_F(MediaGeneratorTest, ABadManifestFailsWithoutWritingAnything) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"not json", "[{"},
      {"unknown kind", R"([{"file":"a.jpg","kind":"painting","title":"x"}])"},
      {"path leaving the folder", R"([{"file":"../a.jpg","kind":"poster","title":"x"}])"},
      {"absolute path", R"([{"file":"/tmp/a.jpg","kind":"poster","title":"x"}])"},
      {"seconds not a number", R"([{"file":"a.mp4","kind":"clip","title":"x","seconds":"3"}])"},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, and the temporary stream on the next line closes it
    // before Run reads it.
    const auto manifest = dir_ / "bad.json";
    std::ofstream(manifest) << c.text;
    EXPECT_FALSE(MediaGenerator::Run({manifest}, dir_ / "media")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "media" / "a.jpg")) << c.name;
  }
  // From dir_/media, the entry "../a.jpg" would land exactly here.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.jpg"));
}

TEST_F(MediaGeneratorTest, GenerationIsSkippedWhenTheSettingIsOff) {
  ServerSettings settings;
  settings.mediaManifest = kFixture;
  settings.mediaGeneration = MediaGeneration::Off;
  // The files are missing and a manifest is set, so the setting alone prevents the work. Not even
  // the media folder may be created.
  EXPECT_EQ(MediaGenerator::EnsureDemoMedia(settings, dir_ / "media"), MediaOutcome::Skipped);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "media"));
}

class MediaGeneratorAtStartTest : public ServerFixture {
 protected:
  void Configure(ServerSettings& settings) override {
    settings.mediaGeneration = MediaGeneration::OnStart;
    settings.mediaManifest = kFixture;
  }
};

// The first request already expects the poster, so the generation has to be finished by the time
// the fixture hands over the running server.
TEST_F(MediaGeneratorAtStartTest, TheServerGeneratesMissingMediaAtStartAndServesIt) {
  auto poster = Client().Get("/files/posters/film_001.jpg");
  ASSERT_TRUE(poster);
  EXPECT_EQ(poster->status, 200);
  EXPECT_EQ(poster->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_EQ(poster->body.substr(0, 3), "\xff\xd8\xff");
  auto avatar = Client().Get((std::string("/files/") + kAvatarPackagePath).c_str());
  ASSERT_TRUE(avatar);
  EXPECT_EQ(avatar->status, 200);
  // The manifests are taken from the server's settings, so this check covers the same set of files
  // that the start had to provide.
  EXPECT_TRUE(MediaGenerator::MissingFiles(MediaGenerator::Manifests(Context().Settings()), Context().MediaDir()).empty());

  // A restart finds everything in place and does not run the generator again.
  LogCapture log;
  // The capture begins after the first start, so a line about generating could only come from this
  // restart.
  RestartServer();
  EXPECT_FALSE(log.Contains("demo media: generating"));
}

}  // namespace
}  // namespace mirel
