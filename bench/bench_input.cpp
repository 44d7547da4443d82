// Input costs per frame: a cursor-mode frame with the finger moving over a page of 400 buttons
// (cursor move, hover hit test, enter and exit), and a focus-mode frame of a drag that steps.
// Reports only.
// links: mirel_input_product mirel_engine

#include <benchmark/benchmark.h>

#include "input/BasePointerHandler.h"
#include "input/MirelRaycaster.h"
#include "input/TouchCtrl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Image.h"

namespace mirel {
namespace {

struct CountingButton : BasePointerHandler {
  int enters = 0;
  void OnPointerEnter(Vec2) override { ++enters; }
};

// 20 x 20 buttons of 90 x 50 pixels with a child image each, over the whole glasses display.
void BuildPage(Node& glasses) {
  Node* page = Node::Create("Page", &glasses);
  page->anchorMin = {0, 0};
  page->anchorMax = {1, 1};
  page->sizeDelta = {0, 0};
  for (int row = 0; row < 20; ++row) {
    for (int col = 0; col < 20; ++col) {
      Node* b = Node::Create("Button", page);
      b->anchorMin = b->anchorMax = {0, 0};
      b->anchoredPosition = {48.0f + col * 96.0f, 27.0f + row * 54.0f};
      b->sizeDelta = {90, 50};
      b->AddComponent<Image>();
      b->AddComponent<CountingButton>();
      Node::Create("Title", b)->AddComponent<Image>()->raycastTarget = false;
    }
  }
}

void BM_CursorFrameOverAPageOf400Buttons(benchmark::State& state) {
  Engine engine;
  Node& glasses = engine.GetScene().Root(Canvas::Glasses);
  BuildPage(glasses);
  auto* ray = Node::Create("Raycaster", &glasses)->AddComponent<MirelRaycaster>();
  ray->IsLockScreen = false;
  ray->ShowTouchPad = [] {};
  engine.GetInput().Push(InputEvent::Down({500, 1000}));
  engine.Step(1.0f / 60);
  Vec2 finger{500, 1000};
  float dir = 1;
  for (auto _ : state) {
    finger.x += 37 * dir;
    if (finger.x > 1000 || finger.x < 100) dir = -dir;
    engine.GetInput().Push(InputEvent::Move(finger));
    engine.Step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CursorFrameOverAPageOf400Buttons);

void BM_FocusFrameOfASteppingDrag(benchmark::State& state) {
  Engine engine;
  Node& phone = engine.GetScene().Root(Canvas::Phone);
  Node::Create("Raycaster", &phone)->AddComponent<MirelRaycaster>();
  Node::Create("TouchCtrl", &phone)->AddComponent<TouchCtrl>();
  int steps = 0;
  engine.Bus().AddListener<int>("TouchX", [&](int) { ++steps; });
  engine.GetInput().Push(InputEvent::Down({40, 1000}));  // never back near the press point
  engine.Step(1.0f / 60);
  Vec2 finger{100, 1000};
  float dir = 1;
  for (auto _ : state) {
    finger.x += 40 * dir;
    if (finger.x > 1000 || finger.x < 100) dir = -dir;
    engine.GetInput().Push(InputEvent::Move(finger));
    engine.Step(1.0f / 60);
  }
  benchmark::DoNotOptimize(steps);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FocusFrameOfASteppingDrag);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
