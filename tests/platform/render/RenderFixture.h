#pragma once
// A small offscreen display with a scene of the same size, for tests that draw and read pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlVideo.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"

namespace mirel {

// Draws with the software renderer unless a test asks for another (Choice()).
class RenderFixture : public ::testing::Test {
 protected:
  virtual RendererChoice Choice() const { return RendererChoice::Software; }

  static constexpr int kWidth = 200;
  static constexpr int kHeight = 100;

  void SetUp() override {
    bool gl = Choice() == RendererChoice::Accelerated;
    if (gl && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    video_ = SdlVideo::Acquire(gl ? VideoNeed::Windows : VideoNeed::FontsOnly);
    if (!video_ && gl) GTEST_SKIP() << "no video for an accelerated renderer here: " << video_.Error();
    ASSERT_TRUE(video_) << video_.Error();
    auto made = DrawSurface::Create({"test", {kWidth, kHeight}, SurfaceKind::Offscreen, Choice()});
    if (!made && gl) GTEST_SKIP() << "no accelerated renderer here: " << made.error;
    ASSERT_TRUE(made) << made.error;
    surface_ = std::move(made.surface);
    fonts_ = std::make_unique<FontLibrary>();
    rasterizer_ = std::make_unique<TextRasterizer>(*fonts_);
    renderer_ = std::make_unique<CanvasRenderer>(*fonts_, *rasterizer_);
    scene_ = std::make_unique<Scene>(SceneSettings{{kWidth, kHeight}, {kWidth, kHeight}});
  }
  void TearDown() override {
    scene_.reset();
    renderer_.reset();
    rasterizer_.reset();
    fonts_.reset();
    surface_.reset();
  }

  Node& Root() { return scene_->Root(Canvas::Glasses); }

  // A node whose rect is x..x+w, y..y+h in display pixels (y up), pivot at its centre.
  Node* Place(Node* parent, float x, float y, float w, float h) {
    Node* n = Node::Create("n", parent ? parent : &Root());
    Rect parentRect = n->Parent()->LocalRect();
    n->anchorMin = n->anchorMax = {0, 0};
    n->pivot = {0.5f, 0.5f};
    n->sizeDelta = {w, h};
    // Relative to the parent's bottom-left corner.
    Vec2 parentOrigin = n->Parent()->WorldMatrix().Apply({parentRect.x, parentRect.y});
    n->anchoredPosition = {x - parentOrigin.x + w / 2, y - parentOrigin.y + h / 2};
    return n;
  }
  Image* Paint(Node* n, Color c) {
    auto* image = n->AddComponent<Image>();
    image->color = c;
    return image;
  }

  // Draws the glasses canvas on black and reads it back.
  void Render() {
    surface_->Clear(Color::Black());
    renderer_->Draw(Root(), *surface_);
    frame_ = surface_->Capture();
    // MIREL_TEST_FRAMES=DIR keeps every frame drawn, to look at when a test fails.
    if (const char* dir = std::getenv("MIREL_TEST_FRAMES")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      surface_->SaveScreenshot(std::string(dir) + "/" + info->name() + "-" + std::to_string(++frames_) + ".png");
    }
  }
  // The frame's pixel at (x, y) with y up, as 0xRRGGBBAA.
  uint32_t At(int x, int y) const { return frame_->PixelAt(x, kHeight - 1 - y); }
  static int Red(uint32_t p) { return static_cast<int>(p >> 24); }
  static int Green(uint32_t p) { return static_cast<int>((p >> 16) & 0xff); }
  static int Blue(uint32_t p) { return static_cast<int>((p >> 8) & 0xff); }
  // Pixels of the frame (inside the box, y up) that are not black.
  int Lit(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if ((At(x, y) & 0xffffff00u) != 0) ++n;
    return n;
  }

  SdlVideo video_;
  std::unique_ptr<DrawSurface> surface_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextRasterizer> rasterizer_;
  std::unique_ptr<CanvasRenderer> renderer_;
  std::unique_ptr<Scene> scene_;
  std::shared_ptr<Picture> frame_;
  int frames_ = 0;
};

}  // namespace mirel
