/*
 * Checks the command line parser by passing argument lists straight to CommandLine::Parse and
 * comparing the outcome: the action, the exit code, the message and the settings. Nothing is
 * started, so a Run outcome only means that the arguments were accepted. Config and layout files
 * that a test needs are written to a temporary folder, which the fixture makes before each test
 * and removes after it. One test also compares the help text with the README in the source tree.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace mirel {
namespace {

// The process id in the folder name keeps test processes that run at the same time out of each
// other's files.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("mirel-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the parser opens it.
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
  std::filesystem::path dir_;
};

TEST_F(CommandLineTest, HelpExplainsEveryOptionAndExitsCleanly) {
  CommandOutcome out = CommandLine::Parse({"--help"});
  EXPECT_EQ(out.action, CommandAction::Exit);
  EXPECT_EQ(out.exitCode, 0);
  for (const char* option : {"--config", "--data", "--server", "--headless", "--script", "--screenshots",
                             "--frames", "--preview", "--fast"})
    EXPECT_NE(out.message.find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, FlagsOverrideTheConfigFile) {
  // The server and the frames are set here and by flags, with different values, so the flag's
  // value shows which one won; fps is set only here.
  std::string config = Write("c.toml", "[portal]\nserver_url = \"http://127.0.0.1:1111\"\n[run]\nframes = 5\n[display]\nfps = 30\n");
  // A real file, because a --preview path that does not exist ends in an error, as the next test
  // shows.
  std::string layout = Write("l.json", "{}");
  CommandOutcome out = CommandLine::Parse({"--config", config, "--server", "http://127.0.0.1:9991", "--headless",
                                           "--frames", "7", "--data", "/tmp/d", "--preview", layout,
                                           "--screenshots", "/tmp/s", "--no-sound", "--renderer", "software", "--fast"});
  ASSERT_EQ(out.action, CommandAction::Run) << out.message;
  const Settings& s = out.settings;
  EXPECT_EQ(s.serverUrl, "http://127.0.0.1:9991");
  EXPECT_EQ(s.frames, 7);
  EXPECT_EQ(s.fps, 30) << "what the flags do not say comes from the file";
  EXPECT_TRUE(s.headless);
  EXPECT_TRUE(s.fast);
  EXPECT_EQ(s.dataFolder, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(s.preview, std::filesystem::path(layout));
  EXPECT_EQ(s.screenshots, std::filesystem::path("/tmp/s"));
  EXPECT_FALSE(s.sound);
  EXPECT_EQ(s.renderer, RendererChoice::Software);
}

TEST_F(CommandLineTest, BadOptionsAndBadConfigValuesStopWithOneMessageAndCodeTwo) {
  std::string badConfig = Write("bad.toml", "[display]\nfps = 1000\n");
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--frames", "many"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--bogus"}, "--bogus"},
      {{"--config", "/no/such.toml"}, "/no/such.toml"},
      {{"--script", "/no/such/script.txt"}, "script.txt"},
      {{"--preview", "/no/such/layout.json"}, "layout.json"},
      {{"--server", "localhost:9991"}, "--server"},
      // Addresses curl's parser refuses, each with its reason.
      {{"--server", "http://127.0.0.1:99999"}, "--server: expected an address such as http://127.0.0.1:9991; \"http://127.0.0.1:99999\": Port number"},
      {{"--server", "http://[::1"}, "--server: expected an address such as http://127.0.0.1:9991; \"http://[::1\": "},
      {{"--server", "http://a:b:c"}, "--server: expected an address such as http://127.0.0.1:9991; \"http://a:b:c\": Port number"},
      {{"--server", "http://h:0"}, "--server"},
      {{"--renderer", "vulkan"}, "vulkan"},
      {{"--log-level", "chatty"}, "chatty"},
      {{"--config", badConfig}, "[display] fps"},
  };
  for (const Case& c : cases) {
    CommandOutcome out = CommandLine::Parse(c.args);
    EXPECT_EQ(out.action, CommandAction::Exit) << c.args[0];
    EXPECT_EQ(out.exitCode, 2) << c.args[0];
    EXPECT_NE(out.message.find(c.mentions), std::string::npos) << out.message;
    // rfind from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(out.message.rfind("mirel: ", 0), 0u) << out.message;
  }
}

TEST_F(CommandLineTest, TheRendererNamesTheReadmeUsesAreTheOnesTheHelpOffers) {
  std::ifstream in(MIREL_SOURCE_DIR "/README.md");
  const std::string readme{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(readme.empty());
  const std::string help = CommandLine::Parse({"--help"}).message;
  const size_t option = help.find("--renderer");
  ASSERT_NE(option, std::string::npos);
  // Only the rest of the option's own help line is searched, so a renderer named elsewhere in the
  // help does not count.
  const std::string offered = help.substr(option, help.find('\n', option) - option);
  size_t names = 0;
  for (size_t at = readme.find("`--renderer "); at != std::string::npos; at = readme.find("`--renderer ", at + 1)) {
    // 12 is the length of the opening backtick, "--renderer" and one space. From `--renderer
    // a|b|c` the list is "a|b|c", and the inner loop takes a, b and c in turn, ending when no bar
    // is left.
    const size_t start = at + 12, end = readme.find('`', start);
    std::string list = readme.substr(start, end - start);
    for (size_t bar; !list.empty(); list = bar == std::string::npos ? "" : list.substr(bar + 1)) {
      bar = list.find('|');
      const std::string name = list.substr(0, bar);
      ++names;
      EXPECT_NE(offered.find(name), std::string::npos) << "README's --renderer " << name << " is not in --help: " << offered;
    }
  }
  // Without this count the test would pass on a README in which the search finds nothing.
  EXPECT_GE(names, 3u) << "the README names the renderers";
}

TEST_F(CommandLineTest, EveryLogLevelHasItsName) {
  const std::pair<const char*, LogLevel> cases[] = {
      {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warn", LogLevel::Warn}, {"error", LogLevel::Error}};
  for (const auto& [name, level] : cases) {
    CommandOutcome out = CommandLine::Parse({"--log-level", name});
    ASSERT_EQ(out.action, CommandAction::Run) << name << ": " << out.message;
    EXPECT_EQ(out.settings.logLevel, level) << name;
  }
}

TEST_F(CommandLineTest, NoOptionsRunWithTheDefaults) {
  CommandOutcome out = CommandLine::Parse(std::vector<std::string>{});
  EXPECT_EQ(out.action, CommandAction::Run);
  // Compared with a default-made Settings, so a changed default needs no change here.
  EXPECT_EQ(out.settings.serverUrl, Settings{}.serverUrl);
  EXPECT_FALSE(out.settings.headless);
  EXPECT_FALSE(out.settings.fast) << "headless frames keep real time unless asked";
}

}  // namespace
}  // namespace mirel
