/*
 * Checks the list of launchable applications kept in a TOML file. A query reads the list, looks up
 * a package name and returns two separate things: whether the list could be used, and the command
 * split into arguments if the package is in it. The tests write and rewrite the file around a
 * living manager, because changes must take effect without building a new one.
 */
#include "platform/host/DesktopPackageManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

// Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
// the statement, before the next query reads the file.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(DesktopPackageManagerTest, ListedAppsAreInstalledWithTheirSplitCommand) {
  TempFolder folder;
  const auto file = folder.Path() / "installed-apps.toml";
  Write(file, R"([[app]]
packageName = "com.mirel.notes"
command = "xdg-open 'http://127.0.0.1:9991/index?video=film_009_01'"

[[app]]
packageName = "com.mirel.clock"
command = "xclock -digital"
)");
  DesktopPackageManager packages(file);
  LaunchQuery notes = packages.getLaunchIntentForPackage("com.mirel.notes");
  ASSERT_TRUE(notes.call);
  ASSERT_TRUE(notes.intent);
  EXPECT_EQ(notes.intent->argv, (std::vector<std::string>{"xdg-open", "http://127.0.0.1:9991/index?video=film_009_01"}));
  LaunchQuery missing = packages.getLaunchIntentForPackage("com.mirel.maps");
  // An unlisted package is a successful query without an intent; a failed call is kept for a list
  // that cannot be used.
  EXPECT_TRUE(missing.call);
  EXPECT_FALSE(missing.intent);
}

TEST(DesktopPackageManagerTest, MissingFileMeansNothingIsInstalledAndTheFileIsReadOnEveryQuery) {
  TempFolder folder;
  const auto file = folder.Path() / "installed-apps.toml";
  // Built before the file exists, so the hit further down can only come from reading the file
  // again at query time.
  DesktopPackageManager packages(file);
  LaunchQuery before = packages.getLaunchIntentForPackage("com.a");
  EXPECT_TRUE(before.call);
  EXPECT_FALSE(before.intent);
  Write(file, "[[app]]\npackageName = \"com.a\"\ncommand = \"true\"\n");
  EXPECT_TRUE(packages.getLaunchIntentForPackage("com.a").intent);
}

// Candidates are tried in order and not merged. Once the first file appears, the second is
// ignored, so "com.demo" stops being installed although its file is unchanged.
TEST(DesktopPackageManagerTest, FirstExistingCandidateIsTheList) {
  TempFolder folder;
  const auto own = folder.Path() / "installed-apps.toml";
  const auto demo = folder.Path() / "demo.toml";
  Write(demo, "[[app]]\npackageName = \"com.demo\"\ncommand = \"true\"\n");
  DesktopPackageManager packages(std::vector<std::filesystem::path>{own, demo});
  EXPECT_TRUE(packages.getLaunchIntentForPackage("com.demo").intent);
  Write(own, "[[app]]\npackageName = \"com.own\"\ncommand = \"true\"\n");
  EXPECT_EQ(packages.AppsFile(), own);
  EXPECT_TRUE(packages.getLaunchIntentForPackage("com.own").intent);
  EXPECT_FALSE(packages.getLaunchIntentForPackage("com.demo").intent);
}

TEST(DesktopPackageManagerTest, ShippedDemoListReads) {
  // Reads the list from the assets folder, so a mistake in that file fails here.
  DesktopPackageManager packages(std::filesystem::path(MIREL_ASSETS_DIR) / "host" / "installed-apps.toml");
  LaunchQuery q = packages.getLaunchIntentForPackage("com.mirel.demo.starcinema");
  ASSERT_TRUE(q.call) << q.call.message;
  ASSERT_TRUE(q.intent);
  EXPECT_EQ(q.intent->argv.front(), "xdg-open");
}

TEST(DesktopPackageManagerTest, BadFileFailsTheQueryWithOneLoggedErrorUntilItIsFixed) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The cases range from broken TOML, reported with file name and line, through missing members
  // and an unknown key to a command that the splitter refuses, whose own error text has to come
  // through.
  const Case cases[] = {
      {"[[app]\n", "installed-apps.toml:1"},
      {"[[app]]\ncommand = \"true\"\n", "has no packageName"},
      {"[[app]]\npackageName = \"com.a\"\n", "has no command"},
      {"[[app]]\npackageName = \"com.a\"\ncommand = \"run 'open\"\n", "unclosed single quote"},
      {"apps = 1\n", "unknown key \"apps\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder folder;
    const auto file = folder.Path() / "installed-apps.toml";
    Write(file, c.text);
    DesktopPackageManager packages(file);
    LogCapture log;
    // Both queries must fail with the reason, but the second must not log it again, so the count
    // below is 1 and not 2.
    for (int i = 0; i < 2; ++i) {
      LaunchQuery q = packages.getLaunchIntentForPackage("com.a");
      EXPECT_FALSE(q.call);
      EXPECT_NE(q.call.message.find(c.error), std::string::npos) << q.call.message;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The same manager has to recover once the file is good; an error remembered for the log must
    // not block later reads.
    Write(file, "[[app]]\npackageName = \"com.a\"\ncommand = \"true\"\n");
    EXPECT_TRUE(packages.getLaunchIntentForPackage("com.a").intent);
  }
}

}  // namespace
}  // namespace mirel
