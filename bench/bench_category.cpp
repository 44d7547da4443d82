// The film category page: opening it from the home page, and building a page of 100 tiles.
//
// BM_OpeningTheFilmCategoryPage: the whole portal on a 1920 x 1080 offscreen glasses target
// against an in-process reference server. A first portal opens the page once so its posters lie
// in the disk cache; a second portal on the same data folder (memory cache empty) is timed from
// the tap on the film module to the first frame in which the page is on top and every poster it
// shows is drawn (no request in flight, no picture queued, loading or decoding). Reported: that
// wall time, and the portal's own work in it (the frames' update, timers, tweens, completions,
// layout and drawing; the server's time and the waits between frames left out), and the frames.
// Then 16 swipe steps on the page (down through its rows and back): the median frame work and
// drawing of the frame that receives a step, and the share of steps whose new focus is set in it.
//
// BM_HundredTilesFromAReply: a film list reply of 100 records decoded, shared out as 13 zone
// lines of up to 8 tiles on the loaded category page, laid out and drawn once.
// links: mirel_app mirel_server_lib

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/PortalApp.h"
#include "film/UI_AssetLine.h"
#include "film/UI_AssetListPanel.h"
#include "focus/TouchMove.h"
#include "core/MsgKey.h"
#include "home/UI_MainPanel.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlVideo.h"
#include "server/App.h"
#include "services/DataHandler_Film.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;
double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Drawing {
  SdlVideo video = SdlVideo::Acquire(VideoNeed::Windows);
  SurfaceResult made = DrawSurface::Create({"bench", {1920, 1080}, SurfaceKind::Offscreen, RendererChoice::Auto});
  FontLibrary fonts;
  TextRasterizer rasterizer{fonts};
  CanvasRenderer renderer{fonts, rasterizer};
  bool Ok() const { return video && made.surface; }
  void Draw(Engine& engine) {
    made.surface->Clear(Color::Black());
    renderer.Draw(engine.GetScene().Root(Canvas::Glasses), *made.surface);
    made.surface->Present();
  }
};

// A portal on `folder` with its home page up (false when it did not come).
bool StartPortal(Engine& engine, std::unique_ptr<PortalApp>& app, const DataFolder& folder, uint16_t port) {
  PortalAppOptions options;
  options.config.server = "http://127.0.0.1:" + std::to_string(port);
  options.playSound = [](std::string_view, float) {};
  options.videoSound = false;
  app = std::make_unique<PortalApp>(engine, folder, options);
  std::string pending;
  for (int i = 0; i < 5000; ++i) {
    engine.Step(1.0f / 60);
    if (app->Parts().home && app->Parts().home->IsEnter && app->Idle(pending)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool PageShown(PortalApp& app) {
  UI_BasePanel* top = app.Parts().manager ? app.Parts().manager->Top() : nullptr;
  std::string pending;
  return top && top->PanelName() == "AssetListPanel" && app.Idle(pending);
}

void BM_OpeningTheFilmCategoryPage(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetLevel(LogLevel::Error);
  const auto root = std::filesystem::temp_directory_path() / ("mirel-bench-category-" + std::to_string(::getpid()));
  ServerSettings settings;
  settings.port = 0;
  settings.dataDir = root / "server";
  settings.mediaGeneration = MediaGeneration::OnStart;
  App server(settings);
  server.Start();
  Drawing drawing;
  if (!drawing.Ok()) {
    state.SkipWithError("no offscreen drawing target");
    return;
  }
  auto folder = DataFolder::Open(root / "portal");
  {  // the disk cache
    Engine engine;
    std::unique_ptr<PortalApp> app;
    if (!StartPortal(engine, app, folder.Value(), server.Port())) {
      state.SkipWithError("the home page did not show");
      return;
    }
    app->Parts().manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::MOVIE));
    for (int i = 0; i < 5000 && !PageShown(*app); ++i) {
      engine.Step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  double wall = 0, work = 0, draw = 0, frames = 0;
  std::vector<double> swipeWork, swipeDraw;
  int swipes = 0, movedInFrame = 0;
  for (auto _ : state) {
    Engine engine;
    std::unique_ptr<PortalApp> app;
    if (!StartPortal(engine, app, folder.Value(), server.Port())) {
      state.SkipWithError("the home page did not show");
      return;
    }
    drawing.Draw(engine);
    const auto start = Clock::now();
    Clock::duration own{}, drawn{};
    int count = 0;
    app->Parts().manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::MOVIE));
    while (count < 5000) {
      const auto t0 = Clock::now();
      engine.Step(1.0f / 60);
      const auto t1 = Clock::now();
      drawing.Draw(engine);
      own += Clock::now() - t0;
      drawn += Clock::now() - t1;
      ++count;
      if (PageShown(*app)) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // the server's turn
    }
    wall += Millis(Clock::now() - start);
    work += Millis(own);
    draw += Millis(drawn);
    frames += count;
    // Swipes on the page: down through its rows and back, one step a frame.
    auto* page = dynamic_cast<UI_AssetListPanel*>(app->Parts().manager->Top());
    TouchMove* touch = page ? page->root_AssetLine.Get()->GetComponent<TouchMove>() : nullptr;
    for (int i = 0; touch && !touch->isInitSucceed && i < 600; ++i) engine.Step(1.0f / 60);
    if (!touch) continue;
    for (int step = 0; step < 16; ++step) {
      const FocusPos before = touch->pos;
      const auto t0 = Clock::now();
      MsgKey::Send(engine.Bus(), MsgKey::TouchY, step < 8 ? -1 : 1);
      engine.Step(1.0f / 60);
      const auto t1 = Clock::now();
      drawing.Draw(engine);
      swipeWork.push_back(Millis(t1 - t0));
      swipeDraw.push_back(Millis(Clock::now() - t1));
      ++swipes;
      if (!(touch->pos == before)) ++movedInFrame;
      for (int f = 0; f < 8; ++f) {  // the scroll's tween ends before the next step
        engine.Step(1.0f / 60);
        drawing.Draw(engine);
      }
    }
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["swipe_work_median_ms"] = median(swipeWork);
  state.counters["swipe_draw_median_ms"] = median(swipeDraw);
  state.counters["swipes_moved_in_their_frame"] = swipes ? double(movedInFrame) / swipes : 0;
  const double n = static_cast<double>(state.iterations());
  state.counters["tap_to_drawn_ms"] = wall / n;
  state.counters["own_work_ms"] = work / n;
  state.counters["of_it_drawing_ms"] = draw / n;
  state.counters["frames"] = frames / n;
  state.SetLabel(drawing.made.surface->RendererName());
  server.Stop();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_OpeningTheFilmCategoryPage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

std::string HundredRecordReply() {
  std::string items;
  for (int i = 1; i <= 100; ++i) {
    if (i > 1) items += ",";
    items += R"({"id":)" + std::to_string(i) + R"(,"name":"影片)" + std::to_string(i) +
             R"(","posterUrl":"","categoryNames":"电影","categoryIds":"1,","costTypes":"1,"})";
  }
  return R"({"code":"0","msg":"success","data":{"totalCount":"100","data":[)" + items + "]}}";
}

void BM_HundredTilesFromAReply(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetLevel(LogLevel::Error);
  Drawing drawing;
  if (!drawing.Ok()) {
    state.SkipWithError("no offscreen drawing target");
    return;
  }
  const auto root = std::filesystem::temp_directory_path() / ("mirel-bench-tiles-" + std::to_string(::getpid()));
  auto folder = DataFolder::Open(root);
  Engine engine;
  PortalAppOptions options;
  options.playSound = [](std::string_view, float) {};
  options.videoSound = false;
  options.serverLogin = [](const std::string&, std::function<void(const LoginResult&)>) {};  // no server here
  PortalApp app(engine, folder.Value(), options);
  for (int i = 0; i < 200 && !app.MainStageLoaded(); ++i) engine.Step(1.0f / 60);
  UIManager* manager = app.Parts().manager;
  auto* page = manager ? dynamic_cast<UI_AssetListPanel*>(manager->PreparePage(kPageFilmList)) : nullptr;
  if (!page) {
    state.SkipWithError("no category page");
    return;
  }
  page->SetKind(AssetType::MOVIE);
  page->GetNode().SetActive(true);
  const std::string reply = HundredRecordReply();
  Node* contentRoot = page->root_AssetLine.Get();
  Node* source = page->template_AssetLine.Get();
  size_t tiles = 0;
  for (auto _ : state) {
    std::vector<Node*> lines;
    auto records = DataHandler_Film::DecodeAssetList(reply);
    const BaseAssetList& all = *records;
    tiles = 0;
    for (size_t first = 0; first < all.size(); first += 8) {
      auto zone = std::make_shared<Data_AssetKind>();
      zone->M_Name = "分区";
      zone->M_Assets.assign(all.begin() + first, all.begin() + std::min(all.size(), first + 8));
      Node* copy = Node::Instantiate(*source, contentRoot);
      copy->SetActive(true);
      auto* line = copy->GetComponent<UI_AssetLine>();
      line->M_Type = AssetType::MOVIE;
      page->InitLine(line, zone);
      tiles += zone->M_Assets.size();
      lines.push_back(copy);
    }
    engine.Step(1.0f / 60);  // layout
    drawing.Draw(engine);
    state.PauseTiming();
    for (Node* n : lines) n->Destroy();
    page->m_Lines.clear();
    engine.GetScene().FlushDestroyed();
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(tiles);
  state.SetLabel(drawing.made.surface->RendererName());
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_HundredTilesFromAReply)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
