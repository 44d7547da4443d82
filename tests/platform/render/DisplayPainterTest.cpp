// Only the displays whose picture changed are drawn; a still display keeps its last frame.

#include "platform/render/DisplayPainter.h"

#include <gtest/gtest.h>

#include "platform/image/Picture.h"
#include "platform/render/RendererProbe.h"
#include "platform/scene/Image.h"

namespace mirel {
namespace {

// Sets up two small headless displays, a scene with canvases of the same sizes and the painter
// that joins them. The glasses show one red tile and the phone canvas gets no nodes, so a change
// to the tile concerns the glasses alone.
class DisplayPainterTest : public ::testing::TestWithParam<RendererChoice> {
 protected:
  void SetUp() override {
    bool gl = GetParam() == RendererChoice::Accelerated;
    // Lets GL start on a machine without a screen. It has to come before the displays are opened,
    // when SDL picks its video driver; a driver set in the environment is left alone.
    if (gl && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    auto opened = Displays::Open({DisplayMode::Headless, GetParam(), {64, 36}, {18, 40}});
    // Only the accelerated variant may be missing; for software the next line fails the test. A
    // skip leaves the members below null, and TearDown still runs, where resetting null pointers
    // does nothing.
    if (!opened && gl) GTEST_SKIP() << "no accelerated renderer here: " << opened.error;
    ASSERT_TRUE(opened) << opened.error;
    displays_ = std::move(opened.displays);
    fonts_ = std::make_unique<FontLibrary>();
    rasterizer_ = std::make_unique<TextRasterizer>(*fonts_);
    renderer_ = std::make_unique<CanvasRenderer>(*fonts_, *rasterizer_);
    scene_ = std::make_unique<Scene>(SceneSettings{{64, 36}, {18, 40}});
    painter_ = std::make_unique<DisplayPainter>(*scene_, *renderer_, *displays_);
    tile_ = Node::Create("Tile", &scene_->Root(Canvas::Glasses));
    // With anchors and pivot in the bottom-left corner, anchoredPosition is simply the tile's
    // offset in pixels. At 0 it covers x 0..16 over the full height.
    tile_->anchorMin = tile_->anchorMax = tile_->pivot = {0, 0};
    tile_->sizeDelta = {16, 36};
    tile_->AddComponent<Image>()->color = Color(1, 0, 0);
  }
  // Takes things down in the reverse of the order they were built, because the painter was given
  // the scene, renderer and displays, and the renderer the fonts and rasterizer.
  void TearDown() override {
    painter_.reset();
    scene_.reset();
    renderer_.reset();
    rasterizer_.reset();
    fonts_.reset();
    displays_.reset();
  }
  uint32_t GlassesAt(int x, int y) { return displays_->Glasses().Capture()->PixelAt(x, y); }

  std::unique_ptr<Displays> displays_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextRasterizer> rasterizer_;
  std::unique_ptr<CanvasRenderer> renderer_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<DisplayPainter> painter_;
  Node* tile_ = nullptr;
};

// Paint returns how many displays it drew: both the first time, then none. The pixels are read
// after the five idle calls, so these must not have wiped the frame.
TEST_P(DisplayPainterTest, AStillSceneIsDrawnOnceAndItsFrameStaysForScreenshots) {
  EXPECT_EQ(painter_->Paint(), 2);
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(painter_->Paint(), 0) << frame;
  EXPECT_EQ(painter_->FramesDrawn(Canvas::Glasses), 1u);
  EXPECT_EQ(painter_->FramesDrawn(Canvas::Phone), 1u);
  EXPECT_EQ(GlassesAt(5, 10), 0xff0000ffu) << "the frame drawn first is still there";
  EXPECT_EQ(GlassesAt(40, 10), 0x000000ffu);
}

TEST_P(DisplayPainterTest, AChangeRedrawsOnlyItsOwnDisplay) {
  painter_->Paint();
  // The tile now covers 30..46: x = 5 has to be cleared and x = 40 lit.
  tile_->anchoredPosition.x = 30;
  EXPECT_EQ(painter_->Paint(), 1);
  EXPECT_EQ(painter_->FramesDrawn(Canvas::Glasses), 2u);
  EXPECT_EQ(painter_->FramesDrawn(Canvas::Phone), 1u);
  EXPECT_EQ(GlassesAt(5, 10), 0x000000ffu) << "where the tile was is cleared";
  EXPECT_EQ(GlassesAt(40, 10), 0xff0000ffu);

  // A new frame of a video: a new picture through the image's setter.
  tile_->GetComponent<Image>()->color = Color::White();
  // The colour change is a redraw of its own. It is also needed for the next step, since a red
  // tint would turn the green picture black.
  EXPECT_EQ(painter_->Paint(), 1);
  tile_->GetComponent<Image>()->SetSprite(Picture::Filled(2, 2, 0x00ff00ffu, "frame 2"), "video");
  EXPECT_EQ(painter_->Paint(), 1);
  EXPECT_EQ(GlassesAt(40, 10), 0x00ff00ffu);

  // Drawn outside the scene and announced: the whole frame is drawn, not only where graphics
  // changed (none did).
  scene_->MarkChanged(Canvas::Phone);
  EXPECT_EQ(painter_->Paint(), 1);
  EXPECT_EQ(painter_->FramesDrawn(Canvas::Phone), 2u);
  // The one renderer serves both displays, so its Stats tell of the frame drawn last. Each check
  // here follows a Paint that drew a single display.
  EXPECT_FALSE(renderer_->Stats().partial);
  tile_->anchoredPosition.x = 31;
  EXPECT_EQ(painter_->Paint(), 1);
  EXPECT_TRUE(renderer_->Stats().partial) << "a moved tile redraws only where it was and is";
  // The tile has not moved since the last frame, so only the announcement can cause this draw, and
  // it asks for a whole one.
  scene_->MarkChanged(Canvas::Glasses);
  EXPECT_EQ(painter_->Paint(), 1);
  EXPECT_FALSE(renderer_->Stats().partial);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DisplayPainterTest,
                         ::testing::Values(RendererChoice::Software, RendererChoice::Accelerated),
                         [](const auto& param) {
                           return std::string(param.param == RendererChoice::Software ? "Software" : "Accelerated");
                         });

// The word LLVM alone proves nothing: one of the GPU names contains it as well, with the same
// version as the llvmpipe entry.
TEST(RendererProbeTest, CpuRasterisersAreToldFromGpus) {
  struct Case {
    const char* glRenderer;
    bool cpu;
  };
  for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                 Case{"Mesa Software Rasterizer", true}, Case{"Google SwiftShader", true},
                 Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                 Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false}, Case{"Adreno (TM) 650", false},
                 Case{"", false}})
    EXPECT_EQ(RendererProbe::IsSoftwareRasteriser(c.glRenderer), c.cpu) << c.glRenderer;
}

}  // namespace
}  // namespace mirel
