// Loading a page through the page table: the home page (its layout with sixteen tiles and six
// module buttons made from templates with "use") built, checked and handed to the panel stack.
// Reports only.
// links: mirel_app

#include <benchmark/benchmark.h>

#include "app/PortalPages.h"
#include "platform/scene/Scene.h"
#include "shell/PageLoader.h"
#include "shell/UIManager.h"

namespace mirel {
namespace {

void BM_LoadTheHomePageThroughTheTable(benchmark::State& state) {
  Scene scene;
  Node* ui = scene.CreateNode("UIRoot", &scene.Root(Canvas::Glasses));
  Node* pages = Node::Create("Pages", ui);
  auto* manager = ui->AddComponent<UIManager>();
  PageLoader loader(PortalPages(), MIREL_ASSETS_DIR "/layouts");
  loader.SetParents(pages, ui);
  for (auto _ : state) {
    UI_BasePanel* home = loader.Load("home", manager);
    benchmark::DoNotOptimize(home);
    state.PauseTiming();
    if (home) home->GetNode().Destroy();
    scene.FlushDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadTheHomePageThroughTheTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
