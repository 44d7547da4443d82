#include "platform/engine/Engine.h"

#include <algorithm>

namespace mirel {

namespace {
Clock* ChooseClock(const EngineSetup& setup, std::unique_ptr<ManualClock>& own) {
  if (setup.clock) return setup.clock;
  own = std::make_unique<ManualClock>();
  return own.get();
}
}  // namespace

Engine::Engine(EngineSetup setup)
    : clock_(ChooseClock(setup, ownClock_)), timers_(*clock_), tweens_(clock_) {
  if (setup.scene) {
    scene_ = setup.scene;
  } else {
    ownScene_ = std::make_unique<Scene>(setup.sceneSettings);
    scene_ = ownScene_.get();
  }
  services_.clock = clock_;
  services_.timers = &timers_;
  services_.tweens = &tweens_;
  services_.bus = &bus_;
  services_.input = &input_;
  services_.text = setup.text;
  services_.wallClock = setup.wallClock;
  if (setup.wallClock) wallClockScope_ = std::make_unique<WallClock::Scoped>(*setup.wallClock);
  // A destroyed behaviour's listeners go with it.
  services_.behaviourGone = [this](const void* behaviour) { bus_.RemoveAllListeners(behaviour); };
  scene_->SetServices(&services_);
}

Engine::~Engine() {
  // An owned scene is destroyed (OnDisable, OnDestroy) while every service still exists; a scene
  // given by the caller lives on and must not keep pointing at services that are going away.
  if (ownScene_)
    ownScene_.reset();
  else
    scene_->SetServices(nullptr);
  timers_.Clear();
  tweens_.Clear();
}

HookId Engine::AddHook(HookKind kind, FrameHook hook) {
  if (!hook) return 0;
  HookId id = nextHook_++;
  hooks_.push_back(Hook{id, kind, std::make_shared<FrameHook>(std::move(hook))});
  return id;
}

void Engine::RemoveHook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(HookKind kind, float dt) {
  // A copy: hooks may add or remove hooks while they run.
  std::vector<std::shared_ptr<FrameHook>> run;
  for (const auto& h : hooks_)
    if (h.kind == kind) run.push_back(h.fn);
  for (const auto& fn : run) (*fn)(dt);
}

void Engine::Step(float dt) {
  clock_->BeginFrame(dt);
  dt = clock_->DeltaTime();
  input_.BeginFrame(dt);
  RunHooks(HookKind::Recogniser, dt);
  scene_->Update(dt);
  for (int i = 0; i < clock_->FixedSteps(); ++i) scene_->FixedUpdate(clock_->FixedDeltaTime());
  timers_.Tick();
  tweens_.Tick(dt);
  RunHooks(HookKind::Completion, dt);
  scene_->Layout();
  RunHooks(HookKind::Render, dt);
  scene_->FlushDestroyed();
}

}  // namespace mirel
