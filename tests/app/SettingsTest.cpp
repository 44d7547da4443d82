/*
 * Feeds small TOML texts to SettingsFile::Apply and whole files to SettingsFile::Load, then checks
 * the Settings they fill in. Both give back an optional message: empty means the text was
 * accepted, filled means it was refused and says where. Apply also takes the name to show in
 * messages and the folder that relative paths start from. The tables of bad texts build a fresh
 * Settings for each entry, so no entry sees what another one left.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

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
  // The message after << is built only when the check fails, so *err is never read from an empty
  // optional.
  ASSERT_FALSE(err) << *err;
  EXPECT_EQ(s.dataFolder, std::filesystem::path("/base/data")) << "relative to the file's folder";
  EXPECT_EQ(s.serverUrl, "http://127.0.0.1:8080");
  EXPECT_TRUE(s.headless);
  EXPECT_EQ(s.renderer, RendererChoice::Software);
  EXPECT_EQ(s.phoneSize, Vec2(720, 1560));
  EXPECT_EQ(s.fps, 30);
  // An absolute path ignores the base folder: "/tmp/shots" stays as it is, while "s.txt" below
  // becomes "/base/s.txt".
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
  // The defaults are written out as literals here, so changing one in Settings means changing it
  // here too.
  EXPECT_EQ(s.serverUrl, "http://127.0.0.1:9991");
  EXPECT_EQ(s.fps, 60);
  EXPECT_FALSE(s.headless);
}

TEST(SettingsFile, BadValuesNameTheFileTheKeyAndWhatWasExpected) {
  struct Case {
    const char* toml;
    // A part of the message, found by substring. Some entries give only the section and key, which
    // leaves the rest of the wording free to change.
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
      {"[log]\nlevel = \"loud\"", "[log] level: expected debug, info, warn or error"},
      {"[run\nframes = 1", "line 1"},
  };
  for (const Case& c : cases) {
    Settings s;
    // 42 is neither the default 60 nor a value in the table, so finding it afterwards shows that
    // fps was neither reset nor overwritten.
    s.fps = 42;
    auto err = SettingsFile::Apply(c.toml, "my.toml", "", s);
    // Stops the whole test when a bad text is accepted, because the lines below read through err.
    ASSERT_TRUE(err) << c.toml;
    EXPECT_NE(err->find("config my.toml"), std::string::npos) << *err;
    EXPECT_NE(err->find(c.mentions), std::string::npos) << *err;
    EXPECT_EQ(s.fps, 42) << "a failed file changes nothing";
  }
}

TEST(SettingsFile, ExpandsTheHomeFolder) {
  const char* home = std::getenv("HOME");
  // A path can't be built from a null pointer, so the test needs HOME to be set and stops here
  // otherwise.
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(SettingsFile::ExpandPath("~/x", "/base"), std::filesystem::path(home) / "x");
  EXPECT_EQ(SettingsFile::ExpandPath("/abs", "/base"), std::filesystem::path("/abs"));
  // With an empty base folder a relative path comes back unchanged.
  EXPECT_EQ(SettingsFile::ExpandPath("rel", ""), std::filesystem::path("rel"));
}

TEST(SettingsFile, TheLargestLyricFileIsASettingOfOneMegabyteByDefault) {
  Settings s;
  EXPECT_EQ(s.lyricMaxBytes, size_t{1} << 20);
  EXPECT_FALSE(SettingsFile::Apply("[lyrics]\nmax_kb = 64\n", "t", "/tmp", s));
  // The key counts units of 1024 bytes while the field holds bytes: 64 becomes 64 << 10 = 65536.
  EXPECT_EQ(s.lyricMaxBytes, size_t{64} << 10);
  Settings refused;
  auto err = SettingsFile::Apply("[lyrics]\nmax_kb = 0\n", "t", "/tmp", refused);
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("max_kb"), std::string::npos) << *err;
}

TEST(SettingsFile, TheCommentedExampleIsValid) {
  Settings s;
  auto err = SettingsFile::Load(MIREL_ASSETS_DIR "/mirel.example.toml", s);
  EXPECT_FALSE(err) << *err;
  // Compared with a fresh Settings instead of literals, so a changed default fails here until the
  // example file shows it as well.
  Settings defaults;
  EXPECT_EQ(s.serverUrl, defaults.serverUrl);
  EXPECT_EQ(s.fps, defaults.fps);
  EXPECT_EQ(s.phoneSize, defaults.phoneSize) << "the example shows the defaults";
  EXPECT_TRUE(SettingsFile::Load("/no/such/file.toml", s)->find("cannot be read") != std::string::npos);
}

// The commented keys of the example are real settings with valid values: uncommented, the file
// still loads (paths aside, which need their files).
TEST(SettingsFile, EveryCommentedKeyOfTheExampleIsAValidSetting) {
  std::ifstream in(MIREL_ASSETS_DIR "/mirel.example.toml");
  std::string text, line;
  // Takes only whole lines of the form "# key = value", with one space after the # and a key of
  // lowercase letters and underscores. "# fps = 30" becomes "fps = 30"; a line without " = " stays
  // a comment.
  const std::regex commented(R"(^# ([a-z_]+) = (.*)$)");
  std::smatch m;
  while (std::getline(in, line)) {
    // The matches in m point into line, so the new text is put together completely before it
    // replaces line.
    if (std::regex_match(line, m, commented) && m[1] != "script" && m[1] != "preview") line = m[1].str() + " = " + m[2].str();
    // getline drops the line end. Without putting it back, the keys would run together into one
    // line.
    text += line + "\n";
  }
  Settings s;
  auto err = SettingsFile::Apply(text, "example", "/tmp", s);
  EXPECT_FALSE(err) << *err;
  EXPECT_EQ(s.login.appId, "5f2b8c1e9a7d4b3c8e6f1a2b3c4d5e6f");
  EXPECT_EQ(s.login.clientId, "mirel-portal");
  // Checked with ASSERT because the next line reads the optional's value.
  ASSERT_TRUE(s.content.servicePort.has_value());
  EXPECT_EQ(*s.content.servicePort, "9991");
}

TEST(SettingsFile, LoginAndImageCacheValuesAreChecked) {
  const std::pair<const char*, const char*> bad[] = {
      {"[login]\napp_id = \"short\"", "[login] app_id"},
      {"[login]\nsign_key = \"0A1B2C3D4E5F60718293A4B5C6D7E8F9\"", "[login] sign_key"},
      {"[login]\nclient_id = \"a:b\"", "[login] client_id"},
      {"[login]\nclient_secret = \"\"", "[login] client_secret"},
      {"[image_cache]\nmemory_mb = 1", "[image_cache] memory_mb"},
      {"[weather]\nkey = \"0A1B2C3D4E5F60718293A4B5C6D7E8F9\"", "[weather] key"},
      {"[weather]\nip_url = \"file:///etc/passwd\"", "[weather] ip_url"},
      {"[host]\nlogin_wait_s = 0", "[host] login_wait_s"},
  };
  for (const auto& [toml, where] : bad) {
    Settings s;
    auto err = SettingsFile::Apply(toml, "t.toml", "/tmp", s);
    ASSERT_TRUE(err) << toml;
    EXPECT_NE(err->find(where), std::string::npos) << *err;
    // appId is empty in a fresh Settings, so a value here would mean that part of a refused text
    // got through.
    EXPECT_TRUE(s.login.appId.empty()) << "nothing applied on an error";
  }
}

TEST(SettingsFile, TheWeatherProviderAndTheHostsLoginTimeAreSettings) {
  Settings s;
  // Read before Apply, so that the 4 below is known to come from the text and not from the
  // default.
  EXPECT_EQ(s.hostLoginWaitSeconds, 10);
  auto err = SettingsFile::Apply(R"(
    [host]
    login_wait_s = 4
    [weather]
    key = "00112233445566778899aabbccddeeff"
    ip_url = "https://ip.example/"
    city_url = "https://geo.example/v3/ip?"
    weather_url = "https://geo.example/v3/weather/weatherInfo?"
  )", "t.toml", "/tmp", s);
  ASSERT_FALSE(err) << *err;
  EXPECT_EQ(s.hostLoginWaitSeconds, 4);
  // A key of 32 lowercase hex digits is accepted; the table of bad values above has one of the
  // same length in uppercase that must be refused.
  EXPECT_EQ(s.weather.key, "00112233445566778899aabbccddeeff");
  EXPECT_EQ(s.weather.ipUrl, "https://ip.example/");
  EXPECT_EQ(s.weather.cityUrl, "https://geo.example/v3/ip?");
  EXPECT_EQ(s.weather.weatherUrl, "https://geo.example/v3/weather/weatherInfo?");
}

TEST(SettingsFile, TheBrowserAndPlayerBoundsAreReadAndChecked) {
  Settings s;
  auto err = SettingsFile::Apply("[web_view]\nuser = \"mirel-web\"\nmemory_mb = 768\n[player]\ncache_mb = 32\nback_cache_mb = 8\n",
                                 "t.toml", "/tmp", s);
  ASSERT_FALSE(err) << *err;
  EXPECT_EQ(s.webViewUser, "mirel-web");
  EXPECT_EQ(s.webViewMemoryMb, 768);
  // The [player] keys land in fields with other names: cache_mb in videoCacheMb, back_cache_mb in
  // videoBackCacheMb.
  EXPECT_EQ(s.videoCacheMb, 32);
  EXPECT_EQ(s.videoBackCacheMb, 8);
  // Each number here lies below its accepted range: 16 is refused for memory_mb, where 768 passed
  // above.
  const std::pair<const char*, const char*> bad[] = {
      {"[web_view]\nuser = \"root\"", "[web_view] user"},
      {"[web_view]\nuser = \"\"", "[web_view] user"},
      {"[web_view]\nmemory_mb = 16", "[web_view] memory_mb"},
      {"[player]\ncache_mb = 0", "[player] cache_mb"},
      {"[player]\nback_cache_mb = -1", "[player] back_cache_mb"},
  };
  for (const auto& [toml, where] : bad) {
    Settings t;
    auto e = SettingsFile::Apply(toml, "t.toml", "/tmp", t);
    ASSERT_TRUE(e) << toml;
    EXPECT_NE(e->find(where), std::string::npos) << *e;
  }
}

}  // namespace
}  // namespace mirel
