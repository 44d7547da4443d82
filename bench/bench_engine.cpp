// links: mirel_engine
// Frame cost of the engine and the cost of an event bus broadcast.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

// A behaviour with a little work per frame, like a page control.
struct Ticker : Behaviour {
  float t = 0;
  void Update(float dt) override { t += dt; }
};

// 2,000 nodes in 40 panels of 49 items (image, title text, ticker), 200 of them tweening.
void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.GetScene();
  std::vector<Node*> items;
  for (int p = 0; p < 40; ++p) {
    Node* panel = scene.CreateNode("Panel" + std::to_string(p));
    panel->sizeDelta = {1600, 900};
    for (int i = 0; i < 49; ++i) {
      Node* item = scene.CreateNode("Item" + std::to_string(i), panel);
      // Seven columns by seven rows: item 0 lies at (-600, -400), item 48 in column 6, row 6 at
      // (600, 320).
      item->anchoredPosition = {static_cast<float>(i % 7) * 200 - 600, static_cast<float>(i / 7) * 120 - 400};
      item->sizeDelta = {180, 100};
      item->AddComponent<Image>();
      item->AddComponent<Ticker>();
      // Even indexes only, so 25 of a panel's 49 items carry a text.
      if (i % 2 == 0) item->AddComponent<Text>()->text = "标题";
      items.push_back(item);
    }
  }
  const int tweens = static_cast<int>(state.range(0));
  for (int i = 0; i < tweens; ++i) {
    // Spreads the tweens evenly over the 1,960 items: with 200, tween 1 lands on item 9 and tween
    // 199 on item 1950. No node gets two while tweens do not outnumber items.
    Node* n = items[static_cast<size_t>(i) * items.size() / static_cast<size_t>(tweens)];
    // Endless loops keep the tweens running however many frames are timed.
    engine.Tweens().DOScale(n, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  }
  // Stepped once outside the timed loop, so first-frame work stays out of the figure.
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["nodes"] = static_cast<double>(items.size() + 40);
  state.counters["tweens"] = static_cast<double>(engine.Tweens().ActiveCount());
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BusBroadcast50(benchmark::State& state) {
  EventBus bus;
  int sum = 0;
  // All 50 listeners add to the same sum, so one broadcast of 1 raises it by 50.
  for (int i = 0; i < 50; ++i) bus.AddListener<int>("TouchX", [&sum](int step) { sum += step; });
  for (auto _ : state) {
    bus.Broadcast<int>("TouchX", 1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BusBroadcast50);

void BM_TweenTick200(benchmark::State& state) {
  TweenService tweens;
  // Sized once and not grown afterwards: the tweens hold references to its elements, which a
  // reallocation would leave dangling.
  std::vector<float> values(200, 0);
  for (auto& v : values)
    tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  tweens.Tick(0);
  for (auto _ : state) tweens.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_TweenTick200);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
