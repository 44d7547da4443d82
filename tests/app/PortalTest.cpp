// Whole runs of the portal, headless, into a temporary data folder.

#include "app/Portal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/image/PictureCodec.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

// A file that cannot be opened gives empty bytes and no exception here, so a failed read can show
// only in the returned pointer. Callers assert that pointer before they touch pixels.
std::shared_ptr<const Picture> ReadPng(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return PictureCodec::Decode(bytes, p.string()).picture;
}

// Samples every second pixel of every second row, a quarter of the picture, so a 1920 x 1080
// picture yields at most 960 * 540 = 518400. Thresholds in the tests count samples: 1000 stands
// for about 4000 pixels. The mask drops the low alpha byte, so opaque black, 0x000000ff, counts as
// dark.
int LitPixels(const Picture& p) {
  int n = 0;
  for (int y = 0; y < p.Height(); y += 2)
    for (int x = 0; x < p.Width(); x += 2) n += (p.PixelAt(x, y) & 0xffffff00u) != 0;
  return n;
}

// Each test gets its own settings_, adjusts it and hands it to Portal::Run, then judges the run by
// its exit code, its log and the files left under dir_.
class PortalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the name, so the folder is cleared both before and after each of them.
    dir_ = std::filesystem::temp_directory_path() / ("mirel-portal-" + std::to_string(::getpid()));
    // Pictures left from an earlier run would satisfy the exists checks. The folder is not created
    // again here, so a test that writes its own input must create it first.
    std::filesystem::remove_all(dir_);
    settings_.dataFolder = dir_ / "data";
    settings_.headless = true;
    settings_.renderer = RendererChoice::Software;
    settings_.sound = false;
  }
  void TearDown() override {
    // Comes before the removal because the run's log file, data/mirel.log, lies inside the folder
    // being deleted.
    Log::SetFile("");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  Settings settings_;
};

TEST_F(PortalTest, AHeadlessRunDrawsTheBootScreenAndWritesBothDisplays) {
  settings_.frames = 3;
  ASSERT_EQ(Portal::Run(settings_), 0);
  // No screenshots folder is set in this test, so the pictures land under the data folder.
  auto glasses = ReadPng(dir_ / "data" / "screenshots" / "portal-glasses.png");
  auto phone = ReadPng(dir_ / "data" / "screenshots" / "portal-phone.png");
  ASSERT_TRUE(glasses && phone);
  EXPECT_EQ(glasses->Width(), 1920);
  EXPECT_EQ(glasses->Height(), 1080);
  EXPECT_EQ(phone->Width(), 1080);
  EXPECT_EQ(phone->Height(), 2340);
  EXPECT_EQ(glasses->PixelAt(10, 10), 0x000000ffu) << "the glasses draw on black";
  EXPECT_GT(LitPixels(*glasses), 1000) << "the product name is drawn";
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "mirel.log"));
}

TEST_F(PortalTest, PreviewWritesThePngOfTheLayout) {
  settings_.preview = MIREL_ASSETS_DIR "/layouts/preview/showcase.json";
  settings_.screenshots = dir_ / "shots";
  ASSERT_EQ(Portal::Run(settings_), 0);
  auto shot = ReadPng(dir_ / "shots" / "showcase.png");
  ASSERT_TRUE(shot);
  EXPECT_GT(LitPixels(*shot), 50000) << "panel, poster, texts and rings";
  // The ring's fill is drawn in the accent colour over 70 % of it.
  int accent = 0;
  for (int y = 0; y < shot->Height(); y += 2)
    for (int x = 1300; x < shot->Width(); x += 2) {
      // Red is the top byte, then green, blue and alpha. Accent means red below 100, green above
      // 160 and blue above 220; white text fails on its red of 255.
      uint32_t p = shot->PixelAt(x, y);
      accent += (p >> 24) < 100 && ((p >> 8) & 0xff) > 220 && ((p >> 16) & 0xff) > 160;
    }
  EXPECT_GT(accent, 1000);
}

TEST_F(PortalTest, EverySampleLayoutPreviewsWithoutAnError) {
  int layouts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MIREL_ASSETS_DIR "/layouts/preview")) {
    if (entry.path().extension() != ".json") continue;
    ++layouts;
    // A fresh capture for each layout, so the error count belongs to this run alone.
    LogCapture log;
    settings_.preview = entry.path();
    settings_.screenshots = dir_ / "shots";
    EXPECT_EQ(Portal::Run(settings_), 0) << entry.path();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << entry.path() << ": missing pictures or broken fields";
    auto shot = ReadPng(dir_ / "shots" / (entry.path().stem().string() + ".png"));
    // Ends the whole test, as the next line dereferences the picture; the EXPECT checks let the
    // loop go on to the next layout.
    ASSERT_TRUE(shot) << entry.path();
    EXPECT_GT(LitPixels(*shot), 20000) << entry.path();
  }
  // Without this an empty folder would pass, the loop having checked nothing.
  EXPECT_GE(layouts, 2);
}

TEST_F(PortalTest, AScriptPlaysThroughTheEngineAndWritesItsScreenshotsAndDumps) {
  std::filesystem::create_directories(dir_);
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the run reads it.
  std::ofstream(dir_ / "s.txt") << "down 540 1170\nmove 0 -300 over 0.1\nup\nscreenshot swiped\ndump state\n";
  settings_.script = dir_ / "s.txt";
  settings_.screenshots = dir_ / "shots";
  ASSERT_EQ(Portal::Run(settings_), 0);
  for (const char* file : {"swiped-glasses.png", "swiped-phone.png", "state-glasses.json", "state-phone.json"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / file)) << file;
  std::ifstream dump(dir_ / "shots" / "state-glasses.json");
  std::string text{std::istreambuf_iterator<char>(dump), {}};
  EXPECT_NE(text.find("Mirel Portal"), std::string::npos) << "the boot screen is in the dump";
}

TEST_F(PortalTest, ABadScriptStopsWithCodeTwoNamingTheLine) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / "bad.txt") << "wait 0.1\njump 3\n";
  settings_.script = dir_ / "bad.txt";
  LogCapture log;
  EXPECT_EQ(Portal::Run(settings_), 2);
  // The first line of the script is valid and the second is not, so the message must count lines
  // from 1 and name the failing one.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.txt:2"));
}

TEST_F(PortalTest, AHeadlessRunNeverStartsAFrameBeforeItsRealTime) {
  // 30 frames at 60 a second: at least half a second of real time, however fast the machine.
  settings_.frames = 30;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Portal::Run(settings_), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Thirty frames have 29 gaps between their starts and the first may start at once, hence 29/60,
  // about 0.483 s.
  EXPECT_GE(seconds, 29.0 / 60);
}

TEST_F(PortalTest, AnAwaitNotMetInTimeEndsTheRunWithCodeThreeSayingWhatItWaitedFor) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / "late.txt") << "await panel NoSuchPanel 0.5\nscreenshot never\n";
  settings_.script = dir_ / "late.txt";
  settings_.screenshots = dir_ / "shots";
  settings_.serverUrl = "http://127.0.0.1:9";  // nothing answers there
  settings_.serverGiven = true;
  LogCapture log;
  EXPECT_EQ(Portal::Run(settings_), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "late.txt:1: await panel NoSuchPanel: not met after 0.5 s"));
  // The step after the failed await must not run.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "shots" / "never-glasses.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / "portal-glasses.png")) << "the last picture shows how far it got";
}

TEST_F(PortalTest, AServerAddressTheSettingsRefuseEndsTheRunWithCodeTwoAndItsReason) {
  // 65535 is the highest port there is.
  settings_.serverUrl = "http://127.0.0.1:99999";  // as if the command line's check were passed by
  settings_.serverGiven = true;
  settings_.frames = 3;
  LogCapture log;
  EXPECT_EQ(Portal::Run(settings_), 2) << "not a run against the default server";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "http://127.0.0.1:99999"));
}

TEST_F(PortalTest, SigtermAndSigintEndAHeadlessRunCleanlyWithItsReasonAndItsLastPicture) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    settings_.frames = 100000000;  // would run for weeks
    // One folder per signal, so the first round's pictures cannot pass for the second's.
    settings_.screenshots = dir_ / ("shots-" + std::to_string(signal));
    settings_.serverUrl = "http://127.0.0.1:9";  // nothing answers there
    settings_.serverGiven = true;
    LogCapture log;
    // Portal::Run blocks this thread, so another must send the signal. Sent too early, it would
    // meet the default action and end the test process, hence the wait for the log line. After 30
    // s it is sent regardless.
    std::thread sender([&] {
      // Once the portal runs (its boot stage logged), the signal as a service manager sends it.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!log.Contains("start: boot stage") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ::kill(::getpid(), signal);
    });
    const int code = Portal::Run(settings_);
    // The thread refers to log and signal, so it must finish before this round's locals go away.
    sender.join();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("stopping: ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                                                 " received"));
    EXPECT_TRUE(std::filesystem::exists(settings_.screenshots / "portal-glasses.png")) << "the final picture";
    EXPECT_TRUE(std::filesystem::exists(settings_.screenshots / "portal-phone.png"));
  }
  // The run put its handlers back: the process still has its own.
  struct sigaction now {};
  // A null new action only reads the current one and changes nothing.
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(PortalTest, ABrokenLayoutStopsThePreviewWithItsErrorLogged) {
  std::filesystem::create_directories(dir_);
  // Well-formed JSON: the log must name the key "colour", not only the file.
  std::ofstream(dir_ / "broken.json") << R"({"root": {"children": [{"name": "A", "colour": 1}]}})";
  settings_.preview = dir_ / "broken.json";
  LogCapture log;
  EXPECT_EQ(Portal::Run(settings_), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "colour"));
}

}  // namespace
}  // namespace mirel
