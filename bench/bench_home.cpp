// Frames while swiping across the home page: the whole portal (boot, the desktop host's login
// against an in-process reference server, the home page with its posters) on a 1920 x 1080
// offscreen glasses target, then one swipe step per frame (right x3, down, left x3, down, then
// back up) with each frame's update, timers, tweens, completions and layout (the portal's own
// work) and its drawing timed apart. Reports the median and the slowest frame of each, and the
// share of swipe steps whose new focus is already set in the frame that received the step.
// links: mirel_bench_portal

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "BenchPortal.h"
#include "core/MsgKey.h"
#include "focus/FocusRows.h"
#include "focus/TouchMove.h"
#include "home/UI_MainPanel.h"

namespace mirel {
namespace {

using Clock = BenchPortal::Clock;

void BM_SwipingAcrossTheHomePage(benchmark::State& state) {
  BenchPortal p({.name = "home", .media = MediaGeneration::OnStart});  // the posters the tiles show
  std::string why;
  if (!p.Start(why)) return state.SkipWithError(why.c_str());
  Engine& engine = p.GetEngine();
  PortalApp& app = p.Portal();
  if (!p.Until([&] { return static_cast<bool>(app.Parts().home->touchMove); })) {
    state.SkipWithError("the home page did not show");
    return;
  }
  for (int i = 0; i < 120; ++i) {  // posters arrive, first draws upload them
    engine.Step(1.0f / 60);
    p.Renderer().Draw(engine.GetScene().Root(Canvas::Glasses), p.Surface());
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
    p.Draw();
    const auto t2 = Clock::now();
    work.push_back(Micros(t1 - t0));
    draw.push_back(Micros(t2 - t1));
    ++moves;
    if (!(touch.pos == before)) ++seenNextFrame;  // moved inside the frame that got the step: drawn in it
  }
  state.counters["work_median_us"] = Median(work);
  state.counters["work_max_us"] = Max(work);
  state.counters["draw_median_us"] = Median(draw);
  state.counters["draw_max_us"] = Max(draw);
  state.counters["moved_in_same_frame"] = moves ? double(seenNextFrame) / moves : 0;
  state.SetLabel(p.Surface().RendererName());
}
BENCHMARK(BM_SwipingAcrossTheHomePage)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseRealTime();

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
