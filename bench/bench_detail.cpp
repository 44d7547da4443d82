// From a tap on a home tile to the film detail page's first complete frame: the whole portal
// (boot, the desktop host's login against an in-process reference server, the home page), then
// again and again a tap on the tile of the 41-episode series: routing asks the server for the
// film and its episodes, the page is loaded from its layout, filled (texts, resume point, the
// episode row and list, favourite state, similar titles with posters from the image cache) and
// pushed; the frame in which all of it is in place and nothing is in flight is drawn. Timed
// apart: the portal's own work (the engine steps until that frame), the wall time until the page
// is on top, the wall time until that complete frame, and drawing it. Between rounds the page is
// left again. Reports medians and the slowest round.
// links: mirel_bench_portal

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "BenchPortal.h"
#include "core/CallBackMgr.h"
#include "core/PortalContext.h"
#include "film/UI_FilmContentPanel.h"
#include "services/BaseAsset.h"
#include "shell/UIManager.h"

namespace mirel {
namespace {

using Clock = BenchPortal::Clock;

void BM_TapToFilmDetail(benchmark::State& state) {
  // The posters of the similar titles; drawn by the software renderer.
  BenchPortal p({.name = "detail", .media = MediaGeneration::OnStart, .renderer = RendererChoice::Software});
  std::string why;
  if (!p.Start(why)) return state.SkipWithError(why.c_str());
  Engine& engine = p.GetEngine();
  PortalApp& app = p.Portal();
  std::string pending;
  const auto pause = std::chrono::microseconds(200);
  auto step = [&] {
    engine.Step(1.0f / 60);
    std::this_thread::sleep_for(pause);
  };
  auto until = [&](const std::function<bool()>& done, double seconds) { return p.Until(done, seconds, pause); };
  if (!until([&] { return app.Idle(pending); }, 60)) {
    state.SkipWithError("the home page did not settle");
    return;
  }
  // The tile of the 41-episode series "城市之光" (film 15) on the home page.
  auto tile = std::make_shared<BaseAsset>();
  tile->type = AssetType::MOVIE;
  tile->contentId = "15";
  tile->contentType = "1";
  tile->name = "城市之光";
  auto detailOnTop = [&] {
    UIManager* stack = PortalOf(engine.Services()).stack;
    UI_BasePanel* top = stack ? stack->Top() : nullptr;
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
    p.Draw();
    draw.push_back(Millis(Clock::now() - d0));
    work.push_back(workMs);
    onTop.push_back(onTopMs);
    complete.push_back(completeMs);
    state.PauseTiming();
    if (UIManager* stack = PortalOf(engine.Services()).stack) stack->OnReturnClick();
    until([&] { return !detailOnTop() && app.Idle(pending); }, 10);
    for (int i = 0; i < 10; ++i) step();
    state.ResumeTiming();
  }
  state.counters["work_median_ms"] = Median(work);
  state.counters["work_max_ms"] = Max(work);
  state.counters["on_top_median_ms"] = Median(onTop);
  state.counters["complete_median_ms"] = Median(complete);
  state.counters["draw_median_ms"] = Median(draw);
  state.SetLabel(p.Surface().RendererName());
}
BENCHMARK(BM_TapToFilmDetail)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
