/*
 * Exercises the desktop side of the device layer: opening web addresses in a browser program, and
 * the display count, screen sleep and quit state that DesktopDevice keeps. Tests that launch
 * something put the FakeBrowser script in place of the real program, wait for the launcher and
 * then compare the recorded arguments. The DesktopDevice tests need no window, as callbacks that
 * read or fill local variables play its part.
 */
#include "platform/device/DesktopDevice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "support/TempFolder.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace mirel {
namespace fs = std::filesystem;

// A stand-in for the system browser: a script that writes how many arguments it got and each
// argument on its own line into a file.
class FakeBrowser {
 public:
  // Redirects with >> so that a second launch adds to the record instead of replacing it, which
  // lets a test tell one run from two. The chmod is needed because the script is started as a
  // program.
  FakeBrowser() {
    program = (dir.Path() / "fake-browser").string();
    record = dir.Path() / "args.txt";
    Files::WriteFileAtomic(program, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '" +
                                        record.string() + "'\n");
    chmod(program.c_str(), 0700);
  }
  // A record that cannot be read counts as empty, which is how a test sees that the script never
  // ran.
  std::string Recorded() const { return Files::ReadFile(record).ValueOr(""); }
  TempFolder dir;
  std::string program;
  fs::path record;
};

TEST(BrowserLauncher, AcceptsOnlyWellFormedWebAddresses) {
  struct Case {
    const char* url;
    bool openable;
  } const cases[] = {
      {"http://example.com", true},
      {"https://example.com/app.apk?x=1&y=2#top", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"http://127.0.0.1:8080/download", true},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-help", false},
      {"http://", false},
      {"http:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nsecond", false},
      {"https://例子.com", false},  // not ASCII: the caller must encode it first
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(BrowserLauncher::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(BrowserLauncher, PassesTheAddressAsOneUninterpretedArgument) {
  FakeBrowser browser;
  BrowserLauncher launcher(browser.program);
  const fs::path marker = browser.dir.Path() / "pwned";
  // A shell would split this at the semicolon and run touch, which makes the marker file; it would
  // also expand $(id) and the backticks.
  const std::string url = "https://example.com/?a=1;touch${IFS}" + marker.string() + "&b=$(id)|`id`";
  ASSERT_TRUE(launcher.Open(url));
  // The program runs beside the test, so the record is complete only after this wait. The result
  // is 0 after a good run, and -1 in the next test, where nothing was started.
  EXPECT_EQ(launcher.WaitAll(), 0);
  EXPECT_EQ(browser.Recorded(), "1\n" + url + "\n");
  EXPECT_FALSE(Files::Exists(marker)) << "no shell ran the address";
}

TEST(BrowserLauncher, RefusesOtherSchemesWithoutStartingAnything) {
  FakeBrowser browser;
  BrowserLauncher launcher(browser.program);
  LogCapture log;
  EXPECT_FALSE(launcher.Open("file:///etc/passwd"));
  EXPECT_EQ(launcher.WaitAll(), -1);
  EXPECT_EQ(browser.Recorded(), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(BrowserLauncher, AMissingProgramIsReportedAndTheTokenIsNotLogged) {
  BrowserLauncher launcher("/nonexistent/mirel-browser");
  LogCapture log;
  EXPECT_FALSE(launcher.Open("https://example.com/path?token=abc123"));
  // The address is logged only up to its query, so the failure can be traced without the token
  // being written down.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "https://example.com/path"));
  EXPECT_FALSE(log.Contains("abc123"));
}

TEST(DesktopDevice, DisplayCountIsASettingUntilTheWindowsReportIt) {
  DesktopDevice device(DesktopDeviceSettings{.displayCount = 1});
  EXPECT_EQ(device.DisplayCount(), 1);
  device.SetDisplayCount(2);
  EXPECT_EQ(device.DisplayCount(), 2);
  int windows = 2;
  device.SetDisplayCountSource([&] { return windows; });
  // The source is asked again at each call, so changing the captured variable is enough.
  windows = 1;  // the glasses window closed
  EXPECT_EQ(device.DisplayCount(), 1);
  // Taking the source away brings back the stored 2, not the 1 it last reported.
  device.SetDisplayCountSource(nullptr);
  EXPECT_EQ(device.DisplayCount(), 2);
  // A negative count is held at 0.
  device.SetDisplayCount(-3);
  EXPECT_EQ(device.DisplayCount(), 0);
}

TEST(DesktopDevice, HandsScreenSleepRequestsToTheWindowLayerEvenWhenItComesLater) {
  DesktopDevice device;
  device.SetScreenSleep(ScreenSleep::Prevented);  // start-up asks before the windows exist
  std::vector<ScreenSleep> seen;
  // The request made before the handler existed still reaches it, ahead of the later one.
  device.SetScreenSleepHandler([&](ScreenSleep s) { seen.push_back(s); });
  device.SetScreenSleep(ScreenSleep::Allowed);
  EXPECT_EQ(seen, (std::vector<ScreenSleep>{ScreenSleep::Prevented, ScreenSleep::Allowed}));
  EXPECT_EQ(device.ScreenSleepRequested(), ScreenSleep::Allowed);
}

TEST(DesktopDevice, QuitIsARequestTheMainLoopReads) {
  DesktopDevice device;
  EXPECT_FALSE(device.QuitRequested());
  // Quit is called through the DeviceFacts interface, while the answer is read from the desktop
  // class itself.
  DeviceFacts& facts = device;
  facts.Quit();
  EXPECT_TRUE(device.QuitRequested());
}

TEST(DesktopDevice, OpensAddressesThroughItsBrowserSetting) {
  FakeBrowser browser;
  DesktopDevice device(DesktopDeviceSettings{.browserProgram = browser.program});
  EXPECT_TRUE(device.OpenUrl("http://127.0.0.1/app.apk"));
  EXPECT_FALSE(device.OpenUrl("mailto:someone@example.com"));
  device.Browser().WaitAll();
  // A single run is recorded, because the mailto address was refused before the script could
  // start.
  EXPECT_EQ(browser.Recorded(), "1\nhttp://127.0.0.1/app.apk\n");
}

}  // namespace mirel
