#pragma once
// Behaviours: the classes that live on nodes (pages, controls, focus managers and the built-in
// components such as Image and Text).
//
// Life cycle. A behaviour runs only while its node is on a scene (under a canvas root); a
// detached tree (a layout being built, a template) is dormant and catches up when attached.
//
//   Awake      once, when the node is first active in the hierarchy on a scene: at AddComponent
//              if it already is, else at the first activation. Runs even if the behaviour itself
//              is disabled.
//   OnEnable   right after Awake when the behaviour is enabled, and on every later return to
//              "enabled and active in the hierarchy" (SetEnabled(true), SetActive(true) of the
//              node or an ancestor, attaching under an active parent).
//   Start      once, just before the first Update: the scene runs pending Starts at the
//              beginning of Scene::Update. A behaviour added or activated during an Update starts
//              and updates from the next frame on.
//   Update / FixedUpdate
//              every Scene::Update / FixedUpdate while enabled and active in the hierarchy.
//   OnDisable  on leaving "enabled and active in the hierarchy" (SetEnabled(false), deactivation
//              of the node or an ancestor), and before OnDestroy when it was enabled.
//   OnDestroy  at Scene::FlushDestroyed after Destroy of the behaviour or of its node (or an
//              ancestor); only for behaviours that had their Awake.
//
// Order within a subtree: parent before children, siblings in order, behaviours of one node in
// the order they were added. Each behaviour gets Awake then OnEnable before the next one.
//
// Destroy is deferred: a behaviour marked during Update still exists (IsDestroyed() tells) until
// the flush at the end of the frame.
//
// Tasks. Each behaviour owns a TaskOwner: timers, routines and tweens started for it hold the
// owner weakly. Disabling the behaviour disables the owner (stopping its tasks), enabling enables
// it, and destroying drops it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Services.h"
#include "platform/scene/Handle.h"
#include "platform/time/TaskOwner.h"

namespace mirel {

class Node;
class Scene;

// Kind bits of built-in components, so that the renderer, the layout pass and the hit test can
// skip nodes cheaply (Node::ComponentKinds()).
enum ComponentKind : uint32_t {
  kKindNone = 0,
  kKindGraphic = 1u << 0,
  kKindImage = 1u << 1,
  kKindText = 1u << 2,
  kKindRectMask = 1u << 3,
  kKindOpacityGroup = 1u << 4,
  kKindLayoutGroup = 1u << 5,
  kKindContentSizeFitter = 1u << 6,
  kKindLayoutElement = 1u << 7,
};

class Behaviour : public std::enable_shared_from_this<Behaviour> {
 public:
  Behaviour();
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  // The class name (registered classes give their own; see BehaviourRegistry).
  virtual std::string_view ClassName() const;
  virtual uint32_t Kinds() const { return kKindNone; }

  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Update(float /*dt*/) {}
  virtual void FixedUpdate(float /*dt*/) {}
  virtual void OnDestroy() {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and active in the hierarchy on a scene (OnEnable has run, OnDisable not since).
  bool IsActiveAndEnabled() const { return live_; }
  bool IsDestroyed() const;

  Node& GetNode() const { return *node_; }
  Node* NodePtr() const { return node_; }
  // The scene of the node; only valid while it is on one (check HasScene()).
  Scene& GetScene() const;
  bool HasScene() const;
  // The engine's services through the scene (all null when the engine set none).
  EngineServices& Services() const;

  const TaskOwnerPtr& Owner() const { return owner_; }

  // Internal state, driven by the scene and the node.
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }
  bool DestroyMarked() const { return destroyMarked_; }
  void AttachTo(Node* node) { node_ = node; }
  // Runs the transitions needed to match the node's state (Awake, OnEnable, OnDisable).
  void SyncLifecycle();
  void RunStart();
  void MarkDestroyed();
  // OnDisable when live, then OnDestroy when awoken, then drops the task owner.
  void RunDestroy();

 private:
  Node* node_ = nullptr;
  TaskOwnerPtr owner_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroyMarked_ = false;
  bool destroyRun_ = false;
};

}  // namespace mirel
