/*
 * Opens the glasses and phone displays headless or in windows, clears them to flat colours and
 * checks what can be read back: captured frames, screenshot files, log lines and the mapping of
 * window points. Opening returns a result that has to be tested before its displays or surface are
 * used; the window tests skip where no window can be made. Screenshots go to a temporary folder
 * that the fixture removes before and after each test. The last test opens nothing and works on
 * environment variables, which it must put back.
 */
#include "platform/render/Displays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "platform/image/PictureCodec.h"
#include "platform/log/Log.h"
#include "platform/render/RendererProbe.h"

namespace mirel {
namespace {

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened gives an empty string,
// which then fails in the decoder.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DisplaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders. The
    // folder is not created here, so Screenshot has to make the path itself.
    dir_ = std::filesystem::temp_directory_path() / ("mirel-displays-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(DisplaysTest, HeadlessScreenshotsOfBothDisplaysAreThePngsOfTheirFrames) {
  auto opened = Displays::Open({DisplayMode::Headless, RendererChoice::Software, {64, 36}, {27, 58}});
  ASSERT_TRUE(opened) << opened.error;
  Displays& d = *opened.displays;
  EXPECT_EQ(d.Glasses().RendererName(), "software");
  d.Glasses().Clear(Color(1, 0, 0));
  d.Phone().Clear(Color(0, 0, 1));
  EXPECT_TRUE(d.Poll());
  d.Present();
  ASSERT_TRUE(d.Screenshot(dir_ / "shots", "boot"));

  struct Case { const char* file; int w, h; uint32_t rgba; };
  // One call writes two files, the given name followed by -glasses or -phone. Different sizes and
  // colours would show if the displays were swapped.
  for (Case c : {Case{"boot-glasses.png", 64, 36, 0xff0000ffu}, Case{"boot-phone.png", 27, 58, 0x0000ffffu}}) {
    DecodeResult r = PictureCodec::Decode(ReadAll(dir_ / "shots" / c.file), c.file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.picture->Width(), c.w);
    EXPECT_EQ(r.picture->Height(), c.h);
    EXPECT_EQ(r.picture->PixelAt(c.w / 2, c.h / 2), c.rgba) << c.file;
  }
}

TEST_F(DisplaysTest, ScreenshotNamesThatCouldLeaveTheFolderAreRefused) {
  auto opened = Displays::Open({DisplayMode::Headless, RendererChoice::Software, {8, 8}, {8, 8}});
  ASSERT_TRUE(opened) << opened.error;
  // Starts before the refusals so that it sees them all: six bad names, one error each.
  LogCapture log;
  for (const char* bad : {"", "..", "../up", "a/b", "x y", "..hidden"}) {
    EXPECT_FALSE(opened.displays->Screenshot(dir_, bad)) << bad;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 6u);
  // This is where "../up" would have ended up, one level above the folder.
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "up-glasses.png"));
  EXPECT_TRUE(opened.displays->Screenshot(dir_, "v1.2_ok-3"));
}

TEST_F(DisplaysTest, HeadlessAutoDrawsWithTheRendererItFoundAndSaysWhich) {
  // The capture has to exist before Open, because the renderer's name is logged while the displays
  // are being opened.
  LogCapture log;
  auto opened = Displays::Open({DisplayMode::Headless, RendererChoice::Auto, {48, 27}, {20, 44}});
  ASSERT_TRUE(opened) << opened.error;
  Displays& d = *opened.displays;
  const std::string name = d.Glasses().RendererName();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "with the " + name + " renderer")) << name;
  EXPECT_EQ(d.Glasses().Accelerated(), name != "software");
  if (!RendererProbe::GpuLikely()) {
    EXPECT_EQ(name, "software") << "GL with no GPU draws on the CPU, slower";
  }
  if (d.Glasses().Accelerated()) {
    EXPECT_FALSE(RendererProbe::IsSoftwareRasteriser(d.Glasses().GlRenderer()));
  }
  d.Glasses().Clear(Color(0, 1, 0));
  EXPECT_TRUE(d.Poll());
  auto frame = d.Glasses().Capture();
  ASSERT_EQ(frame->Width(), 48);
  // The last column and row of 48 x 27, so a frame drawn too small would miss it.
  EXPECT_EQ(frame->PixelAt(47, 26), 0x00ff00ffu);
}

TEST_F(DisplaysTest, TheFrameOfAWindowIsDrawnAtItsLogicalSize) {
  // Under SDL's offscreen video driver (the test environment) windows exist without a screen.
  auto opened = Displays::Open({DisplayMode::Windows, RendererChoice::Software, {320, 180}, {90, 195}});
  if (!opened) GTEST_SKIP() << "no window driver here: " << opened.error;
  Displays& d = *opened.displays;
  // SDL numbers windows from 1; 0 means there is none.
  EXPECT_NE(d.Phone().WindowId(), 0u);
  d.Glasses().Clear(Color(0, 1, 0));
  d.Present();
  auto frame = d.Glasses().Capture();
  EXPECT_EQ(frame->Width(), 320);
  EXPECT_EQ(frame->Height(), 180);
  EXPECT_EQ(frame->PixelAt(319, 179), 0x00ff00ffu);
}

TEST_F(DisplaysTest, WindowPointsMapToLogicalPixelsThroughTheLetterbox) {
  // Declared before the surface so that it is destroyed after it: video has to stay up for as long
  // as the window exists.
  SdlVideo video = SdlVideo::Acquire(VideoNeed::Windows);
  if (!video) GTEST_SKIP() << video.Error();
  SurfaceOptions options{"phone", {1080, 2340}, SurfaceKind::Window, RendererChoice::Software, 0.85f, {0, 0, 540, 1170}};
  auto made = DrawSurface::Create(options);
  if (!made) GTEST_SKIP() << "no window driver here: " << made.error;
  DrawSurface& s = *made.surface;
  EXPECT_EQ(s.WindowToLogical({270, 585}), Vec2(540, 1170)) << "half size: points count double";
  EXPECT_EQ(s.WindowToLogical({0, 0}), Vec2(0, 0));
  // The height still gives a scale of one half, so the picture stays 540 points wide and (740 -
  // 540) / 2 = 100 are left on each side. Point 640 is then (640 - 100) x 2 = 1080.
  SDL_SetWindowSize(s.Window(), 740, 1170);  // wider: 100 points of black on each side
  EXPECT_EQ(s.WindowToLogical({100, 0}), Vec2(0, 0));
  EXPECT_EQ(s.WindowToLogical({640, 1170}), Vec2(1080, 2340));
  s.Clear(Color::White());
  s.Present();
  EXPECT_EQ(s.Capture()->Width(), 1080) << "the frame keeps its logical size";
}

// A driver named in the environment decides first: offscreen and dummy show nothing even with
// DISPLAY set, while kmsdrm needs no display server at all.
TEST(SdlVideo, ADisplayIsOnlyOneSomebodyCanSee) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* driver;
    bool available;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false},
      {":0", nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, true},
      {"", "", nullptr, false},
      {":0", nullptr, "offscreen", false},
      {":0", nullptr, "dummy", false},
      {nullptr, nullptr, "kmsdrm", true},
      {":0", nullptr, "x11", true},
  };
  // Copies the text, since a pointer from getenv may not survive the setenv calls below. The
  // optional keeps a variable that was not set apart from an empty one.
  auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto put = [](const char* name, const char* value) {
    if (value) setenv(name, value, 1); else unsetenv(name);
  };
  auto display = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY"), driver = keep("SDL_VIDEODRIVER");
  for (const Case& c : cases) {
    put("DISPLAY", c.display);
    put("WAYLAND_DISPLAY", c.wayland);
    put("SDL_VIDEODRIVER", c.driver);
    // A failed EXPECT lets the loop go on, so the variables are restored below in any case.
    EXPECT_EQ(SdlVideo::DisplayAvailable(), c.available)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " " << (c.driver ? c.driver : "-");
  }
  // The environment belongs to the whole process, and tests that run later choose their video
  // driver by it.
  put("DISPLAY", display ? display->c_str() : nullptr);
  put("WAYLAND_DISPLAY", wayland ? wayland->c_str() : nullptr);
  put("SDL_VIDEODRIVER", driver ? driver->c_str() : nullptr);
}

}  // namespace
}  // namespace mirel
