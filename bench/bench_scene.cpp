// Scene costs per frame: the hit test, copying a template, and Update + Layout of a page-sized
// scene. Reports only.
// links: mirel_scene

#include <benchmark/benchmark.h>

#include "platform/scene/GridLayoutGroup.h"
#include "platform/scene/HitTest.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "platform/scene/VerticalLayoutGroup.h"

namespace mirel {
namespace {

// Times hit testing, template copying and a frame's Update and Layout on scenes built in memory.
// BuildTile makes the five-node tile that both the paged scene and the row template repeat, and
// its Ticker gives Update a call to make per tile. BuildScene fills a scene and runs one frame on
// it before any timing starts. CountNodes reports the size of the tree beside the times.
class Ticker : public Behaviour {
  MIREL_BEHAVIOUR(Ticker)
 public:
  float t = 0;
  void Update(float dt) override { t += dt; }
};

// A tile of `1 + 4` nodes: frame image, poster image, title text, a mark, a ticker.
void BuildTile(Node& tile) {
  tile.sizeDelta = {240, 320};
  tile.AddComponent<Image>();
  tile.AddComponent<Ticker>();
  Node* poster = Node::Create("Poster", &tile);
  poster->AddComponent<Image>();
  Node* title = Node::Create("Title", &tile);
  title->AddComponent<Text>()->text = "电影名称";
  Node* frame = Node::Create("Frame", &tile);
  frame->AddComponent<Image>()->raycastTarget = false;
  frame->SetActive(false);
  Node::Create("Mark", &tile)->AddComponent<Image>();
}

// 8 pages x 50 tiles x 5 nodes (about 2000 nodes) under masked grids.
void BuildScene(Scene& scene) {
  Node& root = scene.Root(Canvas::Glasses);
  for (int p = 0; p < 8; ++p) {
    Node* page = Node::Create("Page" + std::to_string(p), &root);
    page->anchorMin = {0, 0};
    page->anchorMax = {1, 1};
    page->sizeDelta = {-160, -120};
    page->AddComponent<RectMask>();
    page->AddComponent<Image>();
    auto* grid = page->AddComponent<GridLayoutGroup>();
    // Six columns take 6 * 240 + 5 * 20 = 1540 units across. The 50 tiles make 9 rows, the last
    // with 2 tiles, so the content is 9 * 320 + 8 * 20 = 3040 units high.
    grid->cellSize = {240, 320};
    grid->spacing = {20, 20};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 6;
    for (int i = 0; i < 50; ++i) BuildTile(*Node::Create("Tile" + std::to_string(i), page));
  }
  // The first Update runs the new components' pending Starts, and Layout then places the tiles, so
  // neither one-time cost falls into a timed loop.
  scene.Update(0.016f);
  scene.Layout();
}

// Counts the node itself and then its whole subtree: the built scene gives 1 + 8 * (1 + 50 * 5) =
// 2009 with the root.
int CountNodes(const Node& n) {
  int c = 1;
  for (int i = 0; i < n.ChildCount(); ++i) c += CountNodes(*n.Child(i));
  return c;
}

void BM_HitTest2000Nodes(benchmark::State& state) {
  Scene scene;
  BuildScene(scene);
  size_t hits = 0;
  for (auto _ : state) {
    auto result = Raycast(scene, Canvas::Glasses, {400, 700});
    hits = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["nodes"] = CountNodes(scene.Root(Canvas::Glasses));
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_HitTest2000Nodes)->Unit(benchmark::kMicrosecond);

// The same scene as the panel stack leaves it: the top page shown, the pages below hidden.
void BM_HitTest2000NodesOnePageShown(benchmark::State& state) {
  Scene scene;
  BuildScene(scene);
  Node& root = scene.Root(Canvas::Glasses);
  // Stops one short of the last child, so Page0 to Page6 are hidden and Page7 stays shown.
  for (int p = 0; p + 1 < root.ChildCount(); ++p) root.Child(p)->SetActive(false);
  size_t hits = 0;
  for (auto _ : state) {
    auto result = Raycast(scene, Canvas::Glasses, {400, 700});
    hits = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["nodes"] = CountNodes(root);
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_HitTest2000NodesOnePageShown)->Unit(benchmark::kMicrosecond);

void BM_Instantiate50NodeTemplate(benchmark::State& state) {
  Scene scene;
  // The template stays outside the scene, so the scene's Update below works on the copies alone.
  auto tmpl = Node::CreateDetached("Row");
  tmpl->AddComponent<VerticalLayoutGroup>();
  for (int i = 0; i < 10; ++i) BuildTile(*Node::Create("Tile" + std::to_string(i), tmpl.get()));
  Node& root = scene.Root(Canvas::Glasses);
  for (auto _ : state) {
    Node* copy = scene.Instantiate(*tmpl, &root);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    // Each copy is removed off the clock; otherwise copies would pile up under the root and later
    // iterations would run on a larger scene.
    Destroy(copy);
    scene.Update(0.016f);  // runs the copy's pending Starts, as the next frame would
    scene.FlushDestroyed();
    state.ResumeTiming();
  }
  state.counters["nodes"] = CountNodes(*tmpl);
}
BENCHMARK(BM_Instantiate50NodeTemplate)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndLayout2000Nodes(benchmark::State& state) {
  Scene scene;
  BuildScene(scene);
  for (auto _ : state) {
    // Between iterations only the tickers' totals change, so this is the cost of a frame in which
    // nothing moves.
    scene.Update(0.016f);
    scene.Layout();
  }
  state.counters["nodes"] = CountNodes(scene.Root(Canvas::Glasses));
}
BENCHMARK(BM_UpdateAndLayout2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
