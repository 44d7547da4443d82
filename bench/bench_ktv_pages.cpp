// The karaoke pages on the whole portal (boot, the desktop host's login against an in-process
// reference server): the request desk with 200 waiting songs, opened afresh (requests, replies
// decoded, 200 rows built and laid out) and then stepped down its rows one swipe a frame; and the
// karaoke player's frame while a 720p clip plays on the shared player with the lyric wheel turning
// and the overlay shown. The portal's own work of a frame (update, timers, tweens, completions
// with the player's new frame, layout) and its drawing on a 1920 x 1080 offscreen target are timed
// apart; medians and the slowest frame are reported.
// links: mirel_bench_portal

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchPortal.h"
#include "core/CallBackMgr.h"
#include "core/MsgKey.h"
#include "focus/TouchMove.h"
#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "ktv/UI_KtvPanel.h"
#include "ktv/UI_Shipindg.h"
#include "shell/PageLoader.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {
namespace {

using Clock = BenchPortal::Clock;

void BM_RequestDesk200Songs(benchmark::State& state) {
  BenchPortal p({.name = "ktv", .videoSound = false});
  std::string why;
  if (!p.Start(why)) return state.SkipWithError(why.c_str());
  const int64_t member = p.Server().Context().EnsureMember("13800138000", "bench");
  // 200 entries over 24 songs: doubles, which the store's constraint would refuse.
  p.Server().Context().Data().Exec("DROP INDEX IF EXISTS song_requests_one_waiting");
  p.Server().Context().Data().Transaction([&] {
    for (int i = 0; i < 200; ++i)
      p.Server().Context().Data().Exec(
          "INSERT INTO song_requests(member_id, song_id, status, top, created_at) VALUES(?, ?, 0, 0, ?)",
          {member, static_cast<int64_t>(51 + i % 24), static_cast<int64_t>(i)});
  });
  std::vector<double> open, work, draw;
  for (auto _ : state) {
    // Opened afresh: until its 200 rows are built.
    const auto t0 = Clock::now();
    KtvArea* ktv = PortalOf(p.GetEngine().Services()).Area<KtvArea>();
    auto* desk = ktv ? dynamic_cast<UI_Shipindg*>(ktv->OpenFresh(kPageKtvDesk)) : nullptr;
    if (!desk || !p.Until([&] { return desk->RowsOf(0).size() == 200; })) return state.SkipWithError("the desk did not fill");
    open.push_back(Micros(Clock::now() - t0));
    std::vector<double> w, d;
    p.Frame(w, d);  // the first drawing of the new rows
    // Swipe steps down the rows and back up, one a frame.
    for (int i = 0; i < 60; ++i) {
      MsgKey::Send(p.GetEngine().Bus(), MsgKey::TouchY, i < 30 ? -1 : +1);
      p.Frame(work, draw);
    }
    Weak<UI_Shipindg> left(desk);
    PortalOf(p.GetEngine().Services()).stack->OnReturnClick();
    p.Until([&] { return left.Get() == nullptr; });
  }
  state.counters["open_to_200_rows_ms_median"] = Median(open) / 1000;
  state.counters["swipe_work_median_us"] = Median(work);
  state.counters["swipe_work_p99_us"] = P99(work);
  state.counters["swipe_work_max_us"] = Max(work);
  state.counters["swipe_draw_median_us"] = Median(draw);
  state.SetLabel(p.Surface().RendererName());
}
BENCHMARK(BM_RequestDesk200Songs)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_KaraokePlayerFrame(benchmark::State& state) {
  BenchPortal p({.name = "ktv", .videoSound = false});
  std::string why;
  if (!p.Start(why)) return state.SkipWithError(why.c_str());
  const auto clip = p.Server().Context().MediaDir() / "clips" / "song_001.mp4";
  std::filesystem::create_directories(clip.parent_path());
  const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1280x720:r=25:d=40 "
                              "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p '" + clip.string() + "'";
  if (std::system(command.c_str()) != 0) return state.SkipWithError("ffmpeg could not make the clip");
  auto song = std::make_shared<Data_Ktv>();
  song->Id = "51";
  song->Name = "晨光里";
  song->ContentUrl = p.Base() + "/files/clips/song_001.mp4";
  song->LyricUrl = p.Base() + "/files/lrc/song_051.lrc";
  UIManager* stack = PortalOf(p.GetEngine().Services()).stack;
  UI_BasePanel* page = stack ? stack->Pages()->Loaded(kPageKtvPlayer) : nullptr;
  auto* screen = dynamic_cast<UI_KtvPanel*>(page);
  if (!screen) return state.SkipWithError("no player page");
  screen->Init(song);
  stack->ShowPanel(screen);
  if (!p.Until([&] { return screen->Player() && screen->Player()->IsPlaying() && screen->m_Geci->Following(); }))
    return state.SkipWithError("the song did not play with its lyrics");
  std::vector<double> work, draw;
  for (auto _ : state) p.Frame(work, draw);
  state.counters["work_median_us"] = Median(work);
  state.counters["work_p99_us"] = P99(work);
  state.counters["work_max_us"] = Max(work);
  state.counters["draw_median_us"] = Median(draw);
  state.counters["draw_max_us"] = Max(draw);
  state.counters["frames_drawn_by_player"] = static_cast<double>(screen->Player()->FramesDrawn());
  state.SetLabel(p.Surface().RendererName());
}
BENCHMARK(BM_KaraokePlayerFrame)->Unit(benchmark::kMicrosecond)->Iterations(900)->UseRealTime();

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
