// The hot list page of the film area: a reply of 100 films turned into tiles, laid out and given
// to the panel focus manager (as after ResetContent and its HotMovie announcement), and one swipe
// over the built page with the frame that shows it. No image cache: the posters are not asked
// for. Reports only.
// links: mirel_app mirel_film

#include <benchmark/benchmark.h>

#include "app/PortalPages.h"
#include "core/MsgKey.h"
#include "core/StrPath.h"
#include "film/UI_HotMoviePanel.h"
#include "platform/engine/Engine.h"
#include "shell/PageLoader.h"
#include "shell/RouteTargets.h"

namespace mirel {
namespace {

struct HotPageStage {
  Engine engine;
  PageLoader loader{PortalPages(), MIREL_ASSETS_DIR "/layouts"};
  UI_HotMoviePanel* page = nullptr;
  BaseAssetList films;

  HotPageStage() {
    Node* ui = Node::Create("UIRoot", &engine.GetScene().Root(Canvas::Glasses));
    loader.SetParents(Node::Create("Pages", ui), ui);
    page = dynamic_cast<UI_HotMoviePanel*>(loader.Load(kPageHotList, nullptr, "4"));
    if (!page) return;
    page->GetNode().SetActive(true);
    for (int i = 0; i < 100; ++i) {
      auto film = std::make_shared<BaseAsset>();
      film->id = i + 1;
      film->contentId = std::to_string(i + 1);
      film->name = "影片" + std::to_string(i + 1);
      film->type = AssetType::MOVIE;
      films.push_back(film);
    }
    engine.Step(1.0f / 60);
  }
  void Build() {
    page->ResetContent(films);
    engine.Step(1.0f / 60);  // layout of the new tiles; the old ones go
    page->ApplyPageFocus(page->touch_Full.Get(), true);  // the rows its layout names, as the page hands them over
  }
};

void BM_HotPageOf100TilesFromItsReply(benchmark::State& state) {
  HotPageStage stage;
  if (!stage.page) {
    state.SkipWithError("the hot list page did not load");
    return;
  }
  for (auto _ : state) {
    stage.Build();
    benchmark::DoNotOptimize(stage.page->touch_Full->mirel_Button.size());
  }
  state.counters["tiles"] = static_cast<double>(stage.page->rightContentButtons.size());
}
BENCHMARK(BM_HotPageOf100TilesFromItsReply)->Unit(benchmark::kMillisecond);

void BM_SwipeOnTheHotPageAndItsFrame(benchmark::State& state) {
  HotPageStage stage;
  if (!stage.page) {
    state.SkipWithError("the hot list page did not load");
    return;
  }
  stage.Build();
  stage.page->touch_Full->pos = {1, 0};
  int step = 1;
  for (auto _ : state) {
    MsgKey::Send(stage.engine.Bus(), MsgKey::TouchX, step);
    stage.engine.Step(1.0f / 60);
    if (stage.page->touch_Full->pos.column == 3) step = -1;
    if (stage.page->touch_Full->pos.column == 0) step = 1;
  }
}
BENCHMARK(BM_SwipeOnTheHotPageAndItsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
