// From a tap on a home tile to the film detail page's first complete frame: the whole portal
// (boot, the desktop host's login against an in-process reference server, the home page), then
// again and again a tap on the tile of the 41-episode series: routing asks the server for the
// film and its episodes, the page is loaded from its layout, filled (texts, resume point, the
// episode row and list, favourite state, similar titles with posters from the image cache) and
// pushed; the frame in which all of it is in place and nothing is in flight is drawn. Timed
// apart: the portal's own work (the engine steps until that frame), the wall time until the page
// is on top, the wall time until that complete frame, and drawing it. Between rounds the page is
// left again. Reports medians and the slowest round.
// links: mirel_app mirel_server_lib

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/PortalApp.h"
#include "core/CallBackMgr.h"
#include "film/UI_FilmContentPanel.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlVideo.h"
#include "server/App.h"
#include "services/BaseAsset.h"
#include "shell/UIManager.h"
#include "home/UI_MainPanel.h"

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_TapToFilmDetail(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetLevel(LogLevel::Error);
  const auto root = std::filesystem::temp_directory_path() / ("mirel-bench-detail-" + std::to_string(::getpid()));
  ServerSettings settings;
  settings.port = 0;
  settings.dataDir = root / "server";
  settings.mediaGeneration = MediaGeneration::OnStart;  // the posters of the similar titles
  App server(settings);
  server.Start();

  SdlVideo video = SdlVideo::Acquire(VideoNeed::Windows);
  auto made = DrawSurface::Create({"bench", {1920, 1080}, SurfaceKind::Offscreen, RendererChoice::Software});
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
  std::string pending;
  auto step = [&] {
    engine.Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  };
  auto until = [&](const std::function<bool()>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < deadline) step();
    return done();
  };
  if (!until([&] { return app.Parts().home && app.Parts().home->IsEnter && app.Idle(pending); }, 60)) {
    state.SkipWithError("the home page did not show");
    return;
  }
  // The tile of the 41-episode series "城市之光" (film 15) on the home page.
  auto tile = std::make_shared<BaseAsset>();
  tile->type = AssetType::MOVIE;
  tile->contentId = "15";
  tile->contentType = "1";
  tile->name = "城市之光";
  auto detailOnTop = [&] {
    UI_BasePanel* top = UIManager::Instance ? UIManager::Instance->Top() : nullptr;
    return top && top->GetNode().GetComponent<UI_FilmContentPanel>() != nullptr;
  };

  std::vector<double> work, onTop, complete, draw;
  for (auto _ : state) {
    double workMs = 0;
    const auto t0 = Clock::now();
    CallBackMgr::Invoke(CallBackMgr::ShowAssetContentPanel, "ShowAssetContentPanel", tile);
    double onTopMs = -1;
    while (Clock::now() - t0 < std::chrono::seconds(20)) {
      const auto s0 = Clock::now();
      engine.Step(1.0f / 60);
      workMs += Millis(Clock::now() - s0);
      if (onTopMs < 0 && detailOnTop()) onTopMs = Millis(Clock::now() - t0);
      if (onTopMs >= 0 && app.Idle(pending)) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double completeMs = Millis(Clock::now() - t0);
    const auto d0 = Clock::now();
    made.surface->Clear(Color::Black());
    renderer.Draw(engine.GetScene().Root(Canvas::Glasses), *made.surface);
    made.surface->Present();
    draw.push_back(Millis(Clock::now() - d0));
    work.push_back(workMs);
    onTop.push_back(onTopMs);
    complete.push_back(completeMs);
    state.PauseTiming();
    UIManager::Instance->OnReturnClick();
    until([&] { return !detailOnTop() && app.Idle(pending); }, 10);
    for (int i = 0; i < 10; ++i) step();
    state.ResumeTiming();
  }
  state.counters["work_median_ms"] = Median(work);
  state.counters["work_max_ms"] = work.empty() ? 0 : *std::max_element(work.begin(), work.end());
  state.counters["on_top_median_ms"] = Median(onTop);
  state.counters["complete_median_ms"] = Median(complete);
  state.counters["draw_median_ms"] = Median(draw);
  state.SetLabel(made.surface->RendererName());
  server.Stop();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_TapToFilmDetail)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
