/*
 * Checks what Engine::Step does within a frame and which services an engine lends to its scene.
 * Small traced parts (an input source, a behaviour, a layout group and hooks) note their phases in
 * a shared list that is compared with the expected order. Other tests run frames to follow timers,
 * tweens, routines and bus listeners, which must stop with the behaviour they belong to. Destroy
 * takes effect at the flush that ends a frame, so tests step once more before they look at the
 * result. Clocks and scenes passed in through EngineSetup are borrowed and have to outlive the
 * engine.
 */
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/LayoutGroup.h"

namespace mirel {
namespace {

using Trace = std::vector<std::string>;

// Records every phase of the frame it sees.
struct TraceSource : InputSource {
  // Has to be set before the first Step, because Drain uses it without a null check.
  Trace* trace = nullptr;
  void Drain(std::vector<InputEvent>&) override { trace->push_back("input"); }
};

struct TraceBehaviour : Behaviour {
  // Stays null in tests that need a behaviour but no record; Note then does nothing.
  Trace* trace = nullptr;
  void Update(float) override { Note("update"); }
  void FixedUpdate(float) override { Note("fixed"); }
  void OnDestroy() override { Note("destroy"); }
  void Note(const char* what) {
    if (trace) trace->push_back(what);
  }
};

struct TraceLayout : LayoutGroup {
  Trace* trace = nullptr;
  LayoutSizes ComputeSizes(int, TextMeasurer*) const override { return {}; }
  // Called per axis, so noting axis 0 alone gives one entry for a pass over both.
  void ArrangeAxis(int axis, TextMeasurer*) const override {
    if (axis == 0 && trace) trace->push_back("layout");
  }
};

TEST(EngineTest, StepRunsTheFramePhasesInTheirFixedOrder) {
  Trace trace;  // outlives the engine, whose scene reports OnDestroy on the way out
  Engine engine;
  TraceSource source;
  source.trace = &trace;
  engine.GetInput().AddSource(&source);
  Node* node = engine.GetScene().CreateNode("Traced");
  auto* behaviour = node->AddComponent<TraceBehaviour>();
  behaviour->trace = &trace;
  node->AddComponent<TraceLayout>()->trace = &trace;
  engine.AddHook(HookKind::Recogniser, [&](float) { trace.push_back("recogniser"); });
  engine.AddHook(HookKind::Completion, [&](float) { trace.push_back("completion"); });
  engine.AddHook(HookKind::Render, [&](float) {
    trace.push_back("render");
    Destroy(node);  // removed by the flush at the end of this frame
  });
  // A delay of 0 does not run the callback at once; it waits for the timer phase of the next Step.
  engine.Timers().After(nullptr, 0, [&] { trace.push_back("timer"); });
  engine.Tweens().DOScale(node, 2.0f, 1.0f).OnUpdate([&] { trace.push_back("tween"); });

  engine.Step(1.0f / 50.0f);  // exactly one fixed step
  // The order comes from the phases and not from registration: the timer was added after the
  // render hook but runs before it.
  EXPECT_EQ(trace, (Trace{"input", "recogniser", "update", "fixed", "timer", "tween", "completion", "layout",
                          "render", "destroy"}));
  // The source is declared after the engine and so dies first; removing it keeps the input from
  // holding a dead pointer.
  engine.GetInput().RemoveSource(&source);
}

TEST(EngineTest, FixedUpdatesRunFiftyTimesASecondWhateverTheFrameRate) {
  Trace trace;  // outlives the engine, whose scene reports OnDestroy on the way out
  Engine engine;
  auto* b = engine.GetScene().CreateNode("B")->AddComponent<TraceBehaviour>();
  b->trace = &trace;
  // Sixty frames of 1/60 s make one second, which holds 50 fixed steps of 0.02 s, so some frames
  // run no fixed step at all.
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "fixed"), 50);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "update"), 60);
}

TEST(EngineTest, BehavioursReachTheEngineServicesThroughTheirScene) {
  Engine engine;
  auto* b = engine.GetScene().CreateNode("B")->AddComponent<TraceBehaviour>();
  EngineServices& s = b->Services();
  EXPECT_EQ(s.clock, &engine.GetClock());
  EXPECT_EQ(s.timers, &engine.Timers());
  EXPECT_EQ(s.tweens, &engine.Tweens());
  EXPECT_EQ(s.bus, &engine.Bus());
  EXPECT_EQ(s.input, &engine.GetInput());
}

TEST(EngineTest, ABehavioursTimersStopWhenItIsDisabledThroughTheScene) {
  Engine engine;
  auto* b = engine.GetScene().CreateNode("B")->AddComponent<TraceBehaviour>();
  int fired = 0;
  // The owner is what ties the timer, and the tween below, to this behaviour.
  b->Services().timers->After(b->Owner(), 0.1f, [&] { ++fired; });
  b->Services().tweens->DOScale(b->NodePtr(), 3.0f, 0.1f).SetOwner(b->Owner());
  engine.Step();
  b->SetEnabled(false);
  for (int i = 0; i < 12; ++i) engine.Step();
  EXPECT_EQ(fired, 0);
  // The tween would end at 3, so a smaller scale shows that it stopped on the way.
  EXPECT_LT(b->GetNode().localScale.x, 3.0f);
}

// Counts the coroutine frames that are alive. As a local of the routine it is destroyed together
// with the frame, even when that frame is suspended at a co_await.
struct FrameCounter {
  explicit FrameCounter(int& n) : alive(n) { ++alive; }
  ~FrameCounter() { --alive; }
  int& alive;
};

// Never returns by itself, so only destroying its frame ends it. Both counters are taken by
// reference and must outlive the routine.
Routine CountFrames(int& frames, int& alive) {
  FrameCounter guard(alive);
  for (;;) {
    co_await WaitFrame();
    ++frames;
  }
}

TEST(EngineTest, ABehavioursRoutineStopsAndIsFreedWhenItsNodeIsDestroyed) {
  Engine engine;
  Node* node = engine.GetScene().CreateNode("Page");
  auto* b = node->AddComponent<TraceBehaviour>();
  int frames = 0, alive = 0;
  b->Services().timers->Start(b->Owner(), CountFrames(frames, alive));
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(frames, 3);
  Destroy(node);
  engine.Step();  // the flush at its end drops the behaviour and its task owner
  engine.Step();
  EXPECT_EQ(frames, 4);  // it still ran in the frame of the flush, never after
  // Zero shows that the coroutine frame itself was destroyed and not merely left suspended for
  // good.
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(engine.Timers().RunningRoutines(), 0u);
}

// Listens under `this` of its own class, whose Behaviour part lies after another base.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
struct ListeningBehaviour : Tagged, Behaviour {
  int* heard = nullptr;
  // The test sets heard only after AddComponent, so Awake must not read it; the callback looks it
  // up through this when Ping arrives.
  void Awake() override {
    Services().bus->AddListener<int>("Ping", this, [this](int) { ++*heard; });
  }
};

TEST(EngineTest, ABehavioursBusListenersGoWhenItIsDestroyed) {
  Engine engine;
  int heard = 0;
  Node* node = engine.GetScene().CreateNode("Page");
  auto* b = node->AddComponent<ListeningBehaviour>();
  b->heard = &heard;
  engine.Step();
  // Guards the premise of the test: the two addresses differ, so dropping listeners by the
  // Behaviour address alone would miss the one registered here.
  ASSERT_NE(static_cast<const void*>(b), static_cast<const void*>(static_cast<Behaviour*>(b)));
  engine.Bus().Broadcast<int>("Ping", 1);
  EXPECT_EQ(heard, 1);
  Destroy(node);
  engine.Step();  // the flush destroys the behaviour
  EXPECT_EQ(engine.Bus().ListenerCount("Ping"), 0u);
  engine.Bus().Broadcast<int>("Ping", 1);  // would call into a destroyed behaviour
  EXPECT_EQ(heard, 1);
}

TEST(EngineTest, AWallClockGivenToTheEngineIsTheOneEveryoneReadsWhileTheEngineLives) {
  const auto fixed = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
  ManualWallClock clock(fixed);
  {
    EngineSetup setup;
    setup.wallClock = &clock;
    Engine engine(setup);
    Node* node = engine.GetScene().CreateNode("Page");
    auto* b = node->AddComponent<TraceBehaviour>();
    EXPECT_EQ(b->Services().wallClock, &clock);
    EXPECT_EQ(WallClock::Current().Now(), fixed) << "code without a scene reads the same clock";
    clock.Advance(std::chrono::seconds(5));
    EXPECT_EQ(WallClock::Or(b->Services().wallClock).Now(), fixed + std::chrono::seconds(5));
  }
  EXPECT_NE(WallClock::Current().Now(), fixed + std::chrono::seconds(5)) << "the system's clock is back";
  Engine plain;
  // An engine given no clock passes null on, so a reader must not use this pointer unchecked.
  EXPECT_EQ(plain.Services().wallClock, nullptr);
}

TEST(EngineTest, TweensCountTimeFromTheFrameTheyWereCreatedInWhereverInTheFrame) {
  // Created before the frame's tween phase (say in Update) or after it (a network completion):
  // either way 0.5 s of a linear 1 s tween have passed 30 frames later.
  for (HookKind when : {HookKind::Recogniser, HookKind::Completion, HookKind::Render}) {
    Engine engine;
    Node* node = engine.GetScene().CreateNode("N");
    node->anchoredPosition = {0, 0};
    bool created = false;
    engine.AddHook(when, [&](float) {
      if (created) return;
      // The hook runs each frame; without this flag it would start a fresh tween each time.
      created = true;
      engine.Tweens().DOAnchorPosX(node, 60, 1.0f).SetEase(Ease::Linear);
    });
    // This frame creates the tween and must not count towards it. At 60 units a second the 30
    // frames below reach 30, while counting this one as well would give 31.
    engine.Step(1.0f / 60.0f);
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(node->anchoredPosition.x, 30, 1e-3) << static_cast<int>(when);
  }
}

TEST(EngineTest, HooksAddedOrRemovedWhileRunningTakeEffectNextFrame) {
  Engine engine;
  int added = 0, removedCalls = 0;
  HookId second = 0;
  engine.AddHook(HookKind::Render, [&](float) {
    // The id is captured by reference, since it exists only after this hook has been added. In the
    // second frame it is already gone, and removing it again must have no effect.
    engine.RemoveHook(second);
    if (added == 0) engine.AddHook(HookKind::Render, [&](float) { ++added; });
  });
  second = engine.AddHook(HookKind::Render, [&](float) { ++removedCalls; });
  engine.Step();
  EXPECT_EQ(removedCalls, 1);  // it was already part of this frame
  EXPECT_EQ(added, 0);
  engine.Step();
  EXPECT_EQ(removedCalls, 1);
  // The second frame may add one more hook, which again waits a frame, so one call is counted and
  // not two.
  EXPECT_EQ(added, 1);
}

TEST(EngineTest, StepWithoutArgumentsUsesTheClocksStepAndLongFramesAreCut) {
  ManualClock clock(0.04f);
  Engine engine(EngineSetup{&clock});
  engine.Step();
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.04f);
  // 0.04 s holds two fixed steps of 0.02 s.
  EXPECT_EQ(clock.FixedSteps(), 2);
  engine.Step(5.0f);
  // A step of 5 s is cut to the clock's own limit.
  EXPECT_FLOAT_EQ(clock.DeltaTime(), clock.MaxDeltaTime());
}

TEST(EngineTest, AGivenSceneOutlivesTheEngineWithoutItsServices) {
  Scene scene;
  {
    Engine engine(EngineSetup{nullptr, &scene});
    EXPECT_EQ(scene.Services().bus, &engine.Bus());
  }
  // The engine takes its pointers back as it is destroyed, so the surviving scene does not refer
  // to a dead bus.
  EXPECT_EQ(scene.Services().bus, nullptr);
}

}  // namespace
}  // namespace mirel
