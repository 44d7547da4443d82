#include "app/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace mirel {
namespace {

TEST(SettingsFile, ReadsEveryKeyOverTheDefaults) {
  Settings s;
  auto err = SettingsFile::Apply(R"(
    [portal]
    data_folder = "data"
    server_url = "http://127.0.0.1:8080"
    [display]
    headless = true
    renderer = "software"
    phone_size = [720, 1560]
    fps = 30
    screenshots = "/tmp/shots"
    [run]
    frames = 12
    script = "s.txt"
    preview = "p.json"
    [sound]
    enabled = false
    [log]
    level = "debug"
  )", "test.toml", "/base", s);
  ASSERT_FALSE(err) << *err;
  EXPECT_EQ(s.dataFolder, std::filesystem::path("/base/data")) << "relative to the file's folder";
  EXPECT_EQ(s.serverUrl, "http://127.0.0.1:8080");
  EXPECT_TRUE(s.headless);
  EXPECT_EQ(s.renderer, RendererChoice::Software);
  EXPECT_EQ(s.phoneSize, Vec2(720, 1560));
  EXPECT_EQ(s.fps, 30);
  EXPECT_EQ(s.screenshots, std::filesystem::path("/tmp/shots"));
  EXPECT_EQ(s.frames, 12);
  EXPECT_EQ(s.script, std::filesystem::path("/base/s.txt"));
  EXPECT_EQ(s.preview, std::filesystem::path("/base/p.json"));
  EXPECT_FALSE(s.sound);
  EXPECT_EQ(s.logLevel, LogLevel::Debug);
}

TEST(SettingsFile, AnEmptyFileKeepsTheDefaults) {
  Settings s;
  ASSERT_FALSE(SettingsFile::Apply("# nothing\n", "empty.toml", "", s));
  EXPECT_EQ(s.serverUrl, "http://127.0.0.1:9991");
  EXPECT_EQ(s.fps, 60);
  EXPECT_FALSE(s.headless);
}

TEST(SettingsFile, BadValuesNameTheFileTheKeyAndWhatWasExpected) {
  struct Case {
    const char* toml;
    const char* mentions;
  };
  const Case cases[] = {
      {"[display]\nrenderer = \"fast\"", "[display] renderer: expected auto, software or accelerated"},
      {"[display]\nfps = 0", "[display] fps: must be 1..240"},
      {"[display]\nfps = \"60\"", "[display] fps: expected a whole number"},
      {"[display]\nheadless = 1", "[display] headless: expected true or false"},
      {"[display]\nphone_size = [10, 20]", "[display] phone_size: each side"},
      {"[display]\nphone_size = 1080", "[display] phone_size: expected [width, height]"},
      {"[portal]\nserver_url = \"ftp://x\"", "[portal] server_url: expected an address"},
      {"[portal]\nserver_url = \"http://\"", "[portal] server_url"},
      {"[portal]\nservr_url = \"http://x\"", "[portal] servr_url: unknown key (known: data_folder, server_url)"},
      {"[video]\nx = 1", "[video]: unknown section"},
      {"frames = 3", "[frames]: unknown section"},
      {"[run]\nframes = -1", "[run] frames: must be 0.."},
      {"[log]\nlevel = \"loud\"", "[log] level: expected debug, info or error"},
      {"[run\nframes = 1", "line 1"},
  };
  for (const Case& c : cases) {
    Settings s;
    s.fps = 42;
    auto err = SettingsFile::Apply(c.toml, "my.toml", "", s);
    ASSERT_TRUE(err) << c.toml;
    EXPECT_NE(err->find("config my.toml"), std::string::npos) << *err;
    EXPECT_NE(err->find(c.mentions), std::string::npos) << *err;
    EXPECT_EQ(s.fps, 42) << "a failed file changes nothing";
  }
}

TEST(SettingsFile, ExpandsTheHomeFolder) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(SettingsFile::ExpandPath("~/x", "/base"), std::filesystem::path(home) / "x");
  EXPECT_EQ(SettingsFile::ExpandPath("/abs", "/base"), std::filesystem::path("/abs"));
  EXPECT_EQ(SettingsFile::ExpandPath("rel", ""), std::filesystem::path("rel"));
}

TEST(SettingsFile, TheCommentedExampleIsValid) {
  Settings s;
  auto err = SettingsFile::Load(MIREL_ASSETS_DIR "/mirel.example.toml", s);
  EXPECT_FALSE(err) << *err;
  Settings defaults;
  EXPECT_EQ(s.serverUrl, defaults.serverUrl);
  EXPECT_EQ(s.fps, defaults.fps);
  EXPECT_EQ(s.phoneSize, defaults.phoneSize) << "the example shows the defaults";
  EXPECT_TRUE(SettingsFile::Load("/no/such/file.toml", s)->find("cannot be read") != std::string::npos);
}

}  // namespace
}  // namespace mirel
