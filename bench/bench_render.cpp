// Drawing one full 1920 x 1080 glasses frame of 200 pictures (20 distinct 150 x 210 posters, all
// uploaded already) and 50 texts (Chinese and Latin, rasters cached), with each renderer: the
// software renderer and, where the machine has one, the accelerated (GL) renderer. Every
// iteration clears, draws the canvas and reads one pixel back so the GPU work is finished too.
// A second pair of runs turns every picture by 7 degrees.
// links: mirel_render mirel_image mirel_scene mirel_input mirel_log

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlVideo.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

enum class Turn { None, Turned };

struct Frame {
  SdlVideo video;
  std::unique_ptr<DrawSurface> surface;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<TextRasterizer> rasterizer;
  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<Scene> scene;
  std::vector<PicturePtr> posters;
  std::string error;

  Frame(RendererChoice choice, Turn turn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    video = SdlVideo::Acquire(choice == RendererChoice::Accelerated ? VideoNeed::Windows : VideoNeed::FontsOnly);
    if (!video) {
      error = video.Error();
      return;
    }
    auto made = DrawSurface::Create({"bench", {1920, 1080}, SurfaceKind::Offscreen, choice});
    if (!made) {
      error = made.error;
      return;
    }
    surface = std::move(made.surface);
    fonts = std::make_unique<FontLibrary>();
    rasterizer = std::make_unique<TextRasterizer>(*fonts);
    renderer = std::make_unique<CanvasRenderer>(*fonts, *rasterizer);
    scene = std::make_unique<Scene>();
    for (int i = 0; i < 20; ++i) {
      std::vector<uint8_t> px(150 * 210 * 4);
      for (size_t k = 0; k < px.size(); k += 4) {
        px[k] = static_cast<uint8_t>(i * 12 + (k / 600) % 64);
        px[k + 1] = static_cast<uint8_t>((k / 4) % 150);
        px[k + 2] = static_cast<uint8_t>(200 - i * 5);
        px[k + 3] = 255;
      }
      posters.push_back(Picture::Make(150, 210, std::move(px), "poster" + std::to_string(i)));
    }
    Node& root = scene->Root(Canvas::Glasses);
    for (int i = 0; i < 200; ++i) {
      Node* n = Node::Create("Poster", &root);
      n->anchorMin = n->anchorMax = {0, 0};
      n->sizeDelta = {90, 126};
      n->anchoredPosition = {60.0f + (i % 20) * 95.0f, 80.0f + (i / 20) * 100.0f};
      if (turn == Turn::Turned) n->localRotation = {0, 0, 7};
      auto* image = n->AddComponent<Image>();
      image->sprite = posters[i % posters.size()];
    }
    for (int i = 0; i < 50; ++i) {
      Node* n = Node::Create("Title", &root);
      n->anchorMin = n->anchorMax = {0, 0};
      n->sizeDelta = {360, 50};
      n->anchoredPosition = {200.0f + (i % 5) * 380.0f, 60.0f + (i / 5) * 100.0f};
      auto* text = n->AddComponent<Text>();
      text->text = "热门电影 " + std::to_string(i) + " · Film " + std::to_string(i * 7);
      text->fontSize = 32;
    }
  }

  void Draw() {
    surface->Clear(Color::Black());
    renderer->Draw(scene->Root(Canvas::Glasses), *surface);
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(surface->Renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
  }
};

void BM_Frame(benchmark::State& state, RendererChoice choice, Turn turn) {
  Frame frame(choice, turn);
  if (!frame.error.empty()) {
    state.SkipWithError(frame.error.c_str());
    return;
  }
  frame.Draw();  // uploads and rasters happen here, not in the measured frames
  for (auto _ : state) frame.Draw();
  state.SetLabel(frame.surface->RendererName());
  state.counters["images"] = frame.renderer->Stats().images;
  state.counters["texts"] = frame.renderer->Stats().texts;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_Frame, software, RendererChoice::Software, Turn::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, accelerated, RendererChoice::Accelerated, Turn::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software_turned, RendererChoice::Software, Turn::Turned)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, accelerated_turned, RendererChoice::Accelerated, Turn::Turned)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
