// Frames while swiping across the home page: the whole portal (boot, the desktop host's login
// against an in-process reference server, the home page with its posters) on a 1920 x 1080
// offscreen glasses target, then one swipe step per frame (right x3, down, left x3, down, then
// back up) with each frame's update, timers, tweens, completions and layout (the portal's own
// work) and its drawing timed apart. Reports the median and the slowest frame of each, and the
// share of swipe steps whose new focus is already set in the frame that received the step.
// links: mirel_app mirel_server_lib

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/PortalApp.h"
#include "core/MsgKey.h"
#include "focus/FocusRows.h"
#include "focus/TouchMove.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlVideo.h"
#include "server/App.h"
#include "home/UI_MainPanel.h"

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_SwipingAcrossTheHomePage(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetLevel(LogLevel::Error);
  const auto root = std::filesystem::temp_directory_path() / ("mirel-bench-home-" + std::to_string(::getpid()));
  ServerSettings settings;
  settings.port = 0;
  settings.dataDir = root / "server";
  settings.mediaGeneration = MediaGeneration::OnStart;  // the posters the tiles show
  App server(settings);
  server.Start();

  SdlVideo video = SdlVideo::Acquire(VideoNeed::Windows);  // the GL renderer needs the video subsystem
  auto made = DrawSurface::Create({"bench", {1920, 1080}, SurfaceKind::Offscreen, RendererChoice::Auto});
  if (!video || !made) {
    state.SkipWithError("no offscreen drawing target");
    return;
  }
  FontLibrary fonts;
  TextRasterizer rasterizer(fonts);
  CanvasRenderer renderer(fonts, rasterizer);

  auto folder = DataFolder::Open(root / "portal");
  Engine engine;
  PortalAppOptions options;
  options.config.server = "http://127.0.0.1:" + std::to_string(server.Port());
  options.playSound = [](std::string_view, float) {};
  PortalApp app(engine, folder.Value(), options);
  auto ready = [&] { return app.Parts().home && app.Parts().home->IsEnter && app.Parts().home->touchMove; };
  for (int i = 0; i < 5000 && !ready(); ++i) {
    engine.Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!ready()) {
    state.SkipWithError("the home page did not show");
    return;
  }
  for (int i = 0; i < 120; ++i) {  // posters arrive, first draws upload them
    engine.Step(1.0f / 60);
    renderer.Draw(engine.GetScene().Root(Canvas::Glasses), *made.surface);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  TouchMove& touch = *app.Parts().home->touchMove.Get();
  struct Step {
    bool sideways;
    int dir;
  };
  const Step steps[] = {{true, 1},  {true, 1},  {true, 1},  {false, -1}, {true, -1},
                        {true, -1}, {true, -1}, {false, -1}, {false, 1}, {false, 1}};
  std::vector<double> work, draw;
  int moves = 0, seenNextFrame = 0;
  size_t n = 0;
  for (auto _ : state) {
    const Step& step = steps[n++ % std::size(steps)];
    const FocusPos before = touch.pos;
    const auto t0 = Clock::now();
    if (step.sideways) {
      MsgKey::Send(engine.Bus(), MsgKey::TouchX, step.dir);
    } else {
      MsgKey::Send(engine.Bus(), MsgKey::TouchY, step.dir);
    }
    engine.Step(1.0f / 60);
    const auto t1 = Clock::now();
    made.surface->Clear(Color::Black());
    renderer.Draw(engine.GetScene().Root(Canvas::Glasses), *made.surface);
    made.surface->Present();
    const auto t2 = Clock::now();
    work.push_back(Micros(t1 - t0));
    draw.push_back(Micros(t2 - t1));
    ++moves;
    if (!(touch.pos == before)) ++seenNextFrame;  // moved inside the frame that got the step: drawn in it
  }
  state.counters["work_median_us"] = Median(work);
  state.counters["work_max_us"] = work.empty() ? 0 : *std::max_element(work.begin(), work.end());
  state.counters["draw_median_us"] = Median(draw);
  state.counters["draw_max_us"] = draw.empty() ? 0 : *std::max_element(draw.begin(), draw.end());
  state.counters["moved_in_same_frame"] = moves ? double(seenNextFrame) / moves : 0;
  state.SetLabel(made.surface->RendererName());
  server.Stop();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_SwipingAcrossTheHomePage)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
