/*
 * Drives a behaviour through its life cycle by comparing what its flags say has already run with
 * the state of its node. SyncLifecycle makes the transitions in both directions, RunStart follows
 * once the scene works through its queue, and RunDestroy ends everything. Flags are set before the
 * matching callback, because callbacks can re-enter these methods.
 */
#include "platform/scene/Behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <map>
#include <typeindex>
#include <typeinfo>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace mirel {

Behaviour::Behaviour() : owner_(std::make_shared<TaskOwner>()) {
  // Not running until its first OnEnable; no epoch bump, nothing was started yet.
  owner_->enabled = false;
}

Behaviour::~Behaviour() = default;

std::string_view Behaviour::ClassName() const {
  // Unregistered classes: the demangled type name without namespaces, kept per class.
  static std::map<std::type_index, std::string> names;
  // typeid(*this) gives the most derived class, so "mirel::Foo" is kept as "Foo". Map nodes do not
  // move, so the returned view stays valid as more classes are added.
  auto [it, inserted] = names.try_emplace(std::type_index(typeid(*this)));
  if (inserted) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string full = status == 0 && name ? name : typeid(*this).name();
    std::free(name);
    auto colon = full.rfind("::");
    it->second = colon == std::string::npos ? full : full.substr(colon + 2);
  }
  return it->second;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncLifecycle();
}

bool Behaviour::IsDestroyed() const { return destroyMarked_ || (node_ && node_->IsDestroyed()); }

Scene& Behaviour::GetScene() const { return *node_->GetScene(); }
bool Behaviour::HasScene() const { return node_ && node_->GetScene(); }

EngineServices& Behaviour::Services() const {
  static EngineServices none;
  if (!HasScene()) {
    // The fallback is shared by all callers, so it is reset each time to drop anything written
    // through an earlier reference.
    none = EngineServices{};
    return none;
  }
  return node_->GetScene()->Services();
}

void Behaviour::SyncLifecycle() {
  if (!node_ || destroyRun_) return;
  auto onScene = [this] { return node_->GetScene() && node_->ActiveInHierarchy(); };
  // A live behaviour goes on even off the scene, since it still has to get its OnDisable.
  if (!live_ && !onScene()) return;
  if (!awoken_ && onScene()) {
    awoken_ = true;
    Awake();
    // Awake may have destroyed the behaviour; for the same reason `want` is worked out only
    // afterwards, from fresh state.
    if (destroyRun_) return;
  }
  bool want = awoken_ && enabled_ && onScene();
  if (want && !live_) {
    live_ = true;
    owner_->Enable();
    OnEnable();
    // OnEnable may have disabled the behaviour or detached its node, so both are checked again
    // before queueing.
    if (!started_ && live_ && node_->GetScene()) node_->GetScene()->QueueStart(this);
  } else if (!want && live_) {
    live_ = false;
    owner_->Disable();
    OnDisable();
  }
}

void Behaviour::RunStart() {
  // A behaviour no longer live when its turn comes keeps started_ false, so its next enabling
  // queues it again.
  if (started_ || !live_) return;
  started_ = true;
  Start();
}

void Behaviour::MarkDestroyed() { destroyMarked_ = true; }

void Behaviour::RunDestroy() {
  if (destroyRun_) return;
  // Set first, so that a nested RunDestroy returns at once and SyncLifecycle can no longer wake or
  // enable the behaviour.
  destroyRun_ = true;
  destroyMarked_ = true;
  if (live_) {
    live_ = false;
    owner_->Disable();
    OnDisable();
  }
  if (awoken_) OnDestroy();
  owner_.reset();
  if (HasScene()) {
    // Listeners are registered under `this` of the behaviour's own class, which is not always
    // the address of its Behaviour part.
    if (const auto& gone = Services().behaviourGone) {
      const void* self = dynamic_cast<const void*>(this);
      gone(self);
      if (self != static_cast<const void*>(this)) gone(this);
    }
  }
}

}  // namespace mirel
