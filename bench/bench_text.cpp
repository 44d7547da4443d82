// Laying out a chapter of 200,000 characters (Chinese with its punctuation, Latin words and
// numbers, paragraphs of 40 to 400 characters) at 36 px in lines 1600 px wide, with the real
// fonts:
//   first_screen   the lines of the first 1080 px, as the reader opens the chapter
//   whole          every line with its pieces, as if the chapter were drawn whole
//   measure        the chapter's size for the layout pass (lines without pieces)
//   …_warm         the same with the glyphs' faces and advances known (the portal keeps them)
//   estimate       the same with the layout's fallback estimate (no fonts)
//   layout_pass    a frame's layout pass over the chapter sized by a content-size fitter (the
//                  reader's content), with nothing changed since the last frame
//   open_frame     a cold renderer (no layouts, no rasters) drawing the first frame of the
//                  chapter on a 1920 x 1080 software surface
//   next_frame     the same frame drawn again, everything cached (a frame of scrolling costs
//                  about this plus the lines that come into view)
// links: mirel_render mirel_image mirel_scene mirel_input mirel_log

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlTextMeasurer.h"
#include "platform/render/SdlVideo.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/ContentSizeFitter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "platform/scene/TextMeasurer.h"

namespace mirel {
namespace {

constexpr float kSize = 36;
constexpr float kWidth = 1600;

void AppendUtf8(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The same chapter every run: a small linear congruential generator picks its characters.
std::string Chapter(int characters) {
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const char32_t marks[] = {U'，', U'。', U'、', U'！', U'？', U'：', U'；'};
  const char* words[] = {"Linux", "AR", "Mirel", "chapter", "OK", "Wi-Fi", "email"};
  std::string text;
  int count = 0, paragraph = 40 + static_cast<int>(next(360)), sinceMark = 0;
  text += "　　";
  while (count < characters) {
    const uint32_t pick = next(100);
    if (pick < 3) {
      text += words[next(7)];
      count += 5;
    } else if (pick < 5) {
      text += std::to_string(next(100000));
      count += 4;
    } else if (pick < 7) {
      text += "「";
      for (int k = 0, n = 2 + static_cast<int>(next(8)); k < n; ++k) AppendUtf8(text, 0x4E00 + next(3000));
      text += "」";
      count += 6;
    } else {
      AppendUtf8(text, 0x4E00 + next(3000));
      ++count;
    }
    if (++sinceMark > 8 + static_cast<int>(next(14))) {
      AppendUtf8(text, marks[next(7)]);
      ++count;
      sinceMark = 0;
    }
    if (--paragraph <= 0) {
      text += "。\n　　";
      count += 4;
      paragraph = 40 + static_cast<int>(next(360));
    }
  }
  return text;
}

const std::string& TheChapter() {
  static const std::string chapter = Chapter(200000);
  return chapter;
}

struct Fonts {
  SdlVideo video;
  std::unique_ptr<FontLibrary> fonts;
  Fonts() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    video = SdlVideo::Acquire(VideoNeed::FontsOnly);
    if (video) fonts = std::make_unique<FontLibrary>();
  }
  bool Ready() const { return fonts && fonts->Ready(); }
};

std::vector<TextRun> Runs() { return {{TheChapter(), kSize, Color::White()}}; }

void BM_Chapter_first_screen(benchmark::State& state) {
  Fonts f;
  if (!f.Ready()) return state.SkipWithError("no fonts");
  size_t lines = 0;
  for (auto _ : state) {
    TextLayouter layouter(*f.fonts, Runs(), FontStyle::Normal, kWidth, 1, kSize);
    lines = layouter.LayUntil(1080).lines.size();
  }
  state.counters["lines"] = static_cast<double>(lines);
}

// The same with the glyphs known already (the portal keeps what it learnt about them).
void BM_Chapter_first_screen_warm(benchmark::State& state) {
  Fonts f;
  if (!f.Ready()) return state.SkipWithError("no fonts");
  GlyphMemo memo;
  TextLayouter(*f.fonts, Runs(), FontStyle::Normal, kWidth, 1, kSize, true, &memo).LayAll();
  for (auto _ : state) {
    TextLayouter layouter(*f.fonts, Runs(), FontStyle::Normal, kWidth, 1, kSize, true, &memo);
    benchmark::DoNotOptimize(layouter.LayUntil(1080).lines.size());
  }
}

void BM_Chapter_whole(benchmark::State& state) {
  Fonts f;
  if (!f.Ready()) return state.SkipWithError("no fonts");
  size_t lines = 0;
  for (auto _ : state) {
    TextLayouter layouter(*f.fonts, Runs(), FontStyle::Normal, kWidth, 1, kSize);
    lines = layouter.LayAll().lines.size();
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["chars/s"] = benchmark::Counter(200000.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Chapter_measure(benchmark::State& state) {
  Fonts f;
  if (!f.Ready()) return state.SkipWithError("no fonts");
  for (auto _ : state) {
    SdlTextMeasurer measurer(*f.fonts);
    benchmark::DoNotOptimize(measurer.Measure(TheChapter(), kSize, kWidth));
  }
}

void BM_Chapter_measure_warm(benchmark::State& state) {
  Fonts f;
  if (!f.Ready()) return state.SkipWithError("no fonts");
  SdlTextMeasurer measurer(*f.fonts);
  measurer.Measure(TheChapter(), kSize, kWidth);
  for (auto _ : state) benchmark::DoNotOptimize(measurer.Measure(TheChapter(), kSize, kWidth));
}

void BM_Chapter_estimate(benchmark::State& state) {
  EstimateTextMeasurer estimate;
  for (auto _ : state) benchmark::DoNotOptimize(estimate.Measure(TheChapter(), kSize, kWidth));
}

struct ChapterFrame {
  Fonts f;
  std::unique_ptr<DrawSurface> surface;
  Scene scene;
  std::string error;
  ChapterFrame() {
    if (!f.Ready()) {
      error = "no fonts";
      return;
    }
    auto made = DrawSurface::Create({"bench", {1920, 1080}, SurfaceKind::Offscreen, RendererChoice::Software});
    if (!made) {
      error = made.error;
      return;
    }
    surface = std::move(made.surface);
    // The chapter hangs from the top of the display, as tall as it is (only its top shows).
    Node* n = Node::Create("Chapter", &scene.Root(Canvas::Glasses));
    n->anchorMin = n->anchorMax = n->pivot = {0, 1};
    n->anchoredPosition = {160, -40};
    auto* text = n->AddComponent<Text>();
    text->text = TheChapter();
    text->richText = false;
    text->fontSize = kSize;
    text->verticalOverflow = VerticalWrap::Overflow;
    SdlTextMeasurer measurer(*f.fonts);
    n->sizeDelta = {kWidth, measurer.Measure(TheChapter(), kSize, kWidth).y};
  }
};

void BM_Chapter_open_frame(benchmark::State& state) {
  ChapterFrame frame;
  if (!frame.error.empty()) return state.SkipWithError(frame.error.c_str());
  for (auto _ : state) {
    TextRasterizer rasterizer(*frame.f.fonts);
    CanvasRenderer renderer(*frame.f.fonts, rasterizer);
    frame.surface->Clear(Color::Black());
    renderer.Draw(frame.scene.Root(Canvas::Glasses), *frame.surface);
    benchmark::DoNotOptimize(renderer.Stats().texts);
  }
}

void BM_Chapter_next_frame(benchmark::State& state) {
  ChapterFrame frame;
  if (!frame.error.empty()) return state.SkipWithError(frame.error.c_str());
  TextRasterizer rasterizer(*frame.f.fonts);
  CanvasRenderer renderer(*frame.f.fonts, rasterizer);
  renderer.Draw(frame.scene.Root(Canvas::Glasses), *frame.surface);
  for (auto _ : state) {
    frame.surface->Clear(Color::Black());
    renderer.Draw(frame.scene.Root(Canvas::Glasses), *frame.surface);
  }
}

void BM_Chapter_layout_pass(benchmark::State& state) {
  Fonts f;
  if (!f.Ready()) return state.SkipWithError("no fonts");
  SdlTextMeasurer measurer(*f.fonts);
  EngineServices services;
  services.text = &measurer;
  Scene scene;
  scene.SetServices(&services);
  Node* n = Node::Create("Chapter", &scene.Root(Canvas::Glasses));
  n->anchorMin = n->anchorMax = n->pivot = {0, 1};
  n->sizeDelta = {kWidth, 100};
  auto* text = n->AddComponent<Text>();
  text->text = TheChapter();
  text->fontSize = kSize;
  text->verticalOverflow = VerticalWrap::Overflow;
  n->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scene.Layout();
  for (auto _ : state) scene.Layout();
  state.counters["height"] = n->sizeDelta.y;
}

BENCHMARK(BM_Chapter_first_screen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter_first_screen_warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter_measure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter_measure_warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter_estimate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter_layout_pass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter_open_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chapter_next_frame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
