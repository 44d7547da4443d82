// Drawing the logged-in home page (the whole portal against an in-process reference server, the
// home page with its posters) at 1920 x 1080, on each renderer side by side:
//   BM_ChangedHomeFrame   one swipe step, then the glasses frame drawn (fingerprint, the changed
//                         rect or the whole frame, flush); the drawing alone is timed. Second
//                         argument 0: steps along the first row (the large carousel grows and
//                         shrinks), 1: along the second row of tiles
//   BM_StillHomePage      the portal left on the home page for a few seconds of real time at 60
//                         frames a second, drawn through DisplayPainter: frames drawn per second
//                         on each display and the CPU used (the main thread and the whole process)
//   BM_StartToFirstFrame  from nothing to the first frame on both displays: displays opened,
//                         fonts, engine, the portal's boot, one step, the frames drawn
// Run with `taskset -c 0` for the one-core figures. Set MIREL_BENCH_SERVER_DATA to a folder of an
// earlier server run to skip generating the demo media again.
// links: mirel_app mirel_server_lib

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/PortalApp.h"
#include "core/MsgKey.h"
#include "focus/TouchMove.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/DisplayPainter.h"
#include "platform/render/Displays.h"
#include "platform/render/SdlVideo.h"
#include "server/App.h"
#include "home/UI_MainPanel.h"

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The reference server, shared by every benchmark of the run.
struct Server {
  std::filesystem::path root;
  std::unique_ptr<App> app;
  Server() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetLevel(LogLevel::Error);
    root = std::filesystem::temp_directory_path() / ("mirel-bench-frames-" + std::to_string(::getpid()));
    ServerSettings settings;
    settings.port = 0;
    const char* data = std::getenv("MIREL_BENCH_SERVER_DATA");
    settings.dataDir = data && *data ? std::filesystem::path(data) : root / "server";
    settings.mediaGeneration = MediaGeneration::OnStart;  // the posters the tiles show
    app = std::make_unique<App>(settings);
    app->Start();
  }
  ~Server() {
    app->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(app->Port()); }
};

Server& SharedServer() {
  static Server server;
  return server;
}

// The portal logged in on its home page, with its posters.
struct Home {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PortalApp> app;
  std::filesystem::path folder;
  std::string error;

  explicit Home(const std::string& name) {
    folder = SharedServer().root / name;
    auto data = DataFolder::Open(folder);
    engine = std::make_unique<Engine>();
    PortalAppOptions options;
    options.config.server = SharedServer().Url();
    options.playSound = [](std::string_view, float) {};
    app = std::make_unique<PortalApp>(*engine, data.Value(), options);
    auto ready = [&] { return app->Parts().home && app->Parts().home->IsEnter && app->Parts().home->touchMove; };
    for (int i = 0; i < 5000 && !ready(); ++i) Step(1);
    if (!ready()) error = "the home page did not show";
    for (int i = 0; i < 180; ++i) Step(2);  // posters arrive
  }
  ~Home() {
    app.reset();
    engine.reset();
  }
  void Step(int sleepMs) {
    engine->Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
  }
  Scene& GetScene() { return engine->GetScene(); }
};

RendererChoice ChoiceOf(int64_t arg) { return arg == 0 ? RendererChoice::Software : RendererChoice::Accelerated; }

void BM_ChangedHomeFrame(benchmark::State& state) {
  const RendererChoice choice = ChoiceOf(state.range(0));
  SdlVideo video = SdlVideo::Acquire(choice == RendererChoice::Accelerated ? VideoNeed::Windows : VideoNeed::FontsOnly);
  auto made = DrawSurface::Create({"bench", {1920, 1080}, SurfaceKind::Offscreen, choice});
  if (!video || !made) {
    state.SkipWithError("no offscreen drawing target for this renderer");
    return;
  }
  Home home(std::string("changed-") + (state.range(0) == 0 ? "software" : "gl") + std::to_string(state.range(1)));
  if (!home.error.empty()) {
    state.SkipWithError(home.error.c_str());
    return;
  }
  FontLibrary fonts;
  TextRasterizer rasterizer(fonts);
  CanvasRenderer renderer(fonts, rasterizer);
  Scene& scene = home.GetScene();
  for (int i = 0; i < 3; ++i) renderer.DrawFrame(scene.Root(Canvas::Glasses), *made.surface, Color::Black());

  // Row 0 steps across the carousel and the first tiles; row 1 across the second row of tiles.
  for (int row = 0; row < state.range(1); ++row) {
    MsgKey::Send(home.engine->Bus(), MsgKey::TouchY, -1);
    for (int i = 0; i < 60; ++i) {
      home.engine->Step(1.0f / 60);
      renderer.DrawFrame(scene.Root(Canvas::Glasses), *made.surface, Color::Black());
    }
  }
  TouchMove& touch = *home.app->Parts().home->touchMove.Get();
  const int steps[] = {1, 1, 1, -1, -1, -1};
  std::vector<double> draw;
  size_t n = 0;
  RenderStats stats;
  int partial = 0;
  double damaged = 0;
  for (auto _ : state) {
    MsgKey::Send(home.engine->Bus(), MsgKey::TouchX, steps[n++ % std::size(steps)]);
    home.engine->Step(1.0f / 60);
    const auto t0 = Clock::now();
    bool changed = scene.TakeVisibleChange(Canvas::Glasses);
    renderer.DrawFrame(scene.Root(Canvas::Glasses), *made.surface, Color::Black());
    made.surface->Present();
    made.surface->Capture();  // the frame is finished, whatever the renderer queues
    draw.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    benchmark::DoNotOptimize(changed);
    stats = renderer.Stats();
    partial += stats.partial ? 1 : 0;
    damaged += stats.partial ? double(stats.damage.w) * stats.damage.h / (1920.0 * 1080.0) : 1.0;
  }
  (void)touch;
  state.counters["draw_median_us"] = Median(draw);
  state.counters["draw_max_us"] = draw.empty() ? 0 : *std::max_element(draw.begin(), draw.end());
  state.counters["images"] = stats.images;
  state.counters["texts"] = stats.texts;
  state.counters["occluded"] = stats.occluded;
  state.counters["partial_share"] = draw.empty() ? 0 : double(partial) / double(draw.size());
  state.counters["drawn_area_share"] = draw.empty() ? 0 : damaged / double(draw.size());
  state.SetLabel(made.surface->RendererName() +
                 (made.surface->GlRenderer().empty() ? "" : " (" + made.surface->GlRenderer() + ")"));
}
BENCHMARK(BM_ChangedHomeFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

void BM_StillHomePage(benchmark::State& state) {
  const RendererChoice choice = ChoiceOf(state.range(0));
  auto opened = Displays::Open({DisplayMode::Headless, choice, {1920, 1080}, {1080, 2340}});
  if (!opened) {
    state.SkipWithError("no displays for this renderer");
    return;
  }
  Home home(std::string("still-") + (state.range(0) == 0 ? "software" : "gl"));
  if (!home.error.empty()) {
    state.SkipWithError(home.error.c_str());
    return;
  }
  FontLibrary fonts;
  TextRasterizer rasterizer(fonts);
  CanvasRenderer renderer(fonts, rasterizer);
  DisplayPainter painter(home.GetScene(), renderer, *opened.displays);
  for (int i = 0; i < 3; ++i) {
    home.engine->Step(1.0f / 60);
    painter.Paint();
  }
  const double seconds = 5;
  for (auto _ : state) {
    const uint64_t g0 = painter.FramesDrawn(Canvas::Glasses), p0 = painter.FramesDrawn(Canvas::Phone);
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID), process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = Clock::now();
    auto next = start;
    int frames = 0;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
      home.engine->Step(1.0f / 60);
      painter.Paint();
      ++frames;
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["steps_per_s"] = frames / wall;
    state.counters["glasses_drawn_per_s"] = double(painter.FramesDrawn(Canvas::Glasses) - g0) / wall;
    state.counters["phone_drawn_per_s"] = double(painter.FramesDrawn(Canvas::Phone) - p0) / wall;
    state.counters["main_thread_cpu_pct"] = 100 * (Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0) / wall;
    state.counters["process_cpu_pct"] = 100 * (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / wall;
  }
  state.SetLabel(opened.displays->Glasses().RendererName());
}
BENCHMARK(BM_StillHomePage)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_StartToFirstFrame(benchmark::State& state) {
  const RendererChoice choice = state.range(0) == 0 ? RendererChoice::Auto : RendererChoice::Accelerated;
  SharedServer();
  std::vector<double> times;
  std::string label;
  int run = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto opened = Displays::Open({DisplayMode::Headless, choice, {1920, 1080}, {1080, 2340}});
    if (!opened) {
      state.SkipWithError("no displays for this renderer");
      return;
    }
    FontLibrary fonts;
    TextRasterizer rasterizer(fonts);
    CanvasRenderer renderer(fonts, rasterizer);
    auto folder = DataFolder::Open(SharedServer().root / ("start-" + std::to_string(state.range(0)) + "-" + std::to_string(run++)));
    Engine engine;
    PortalAppOptions options;
    options.config.server = SharedServer().Url();
    options.playSound = [](std::string_view, float) {};
    auto app = std::make_unique<PortalApp>(engine, folder.Value(), options);
    DisplayPainter painter(engine.GetScene(), renderer, *opened.displays);
    engine.Step(1.0f / 60);
    painter.Paint();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    label = opened.displays->Glasses().RendererName();
    app.reset();
  }
  state.counters["median_ms"] = Median(times);
  state.SetLabel(label);
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
