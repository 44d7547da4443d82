/*
 * Owns two canvas trees and runs the frame passes over them, queueing Starts and removals instead
 * of doing them at once. Update drains the pending Starts, then calls behaviours from a flat list
 * gathered beforehand; FlushDestroyed later empties the destroy queues, running the destroy
 * callbacks before it takes anything out of the tree. Queue entries are weak, so one whose object
 * has gone is skipped. Separately, a fingerprint and a mark per canvas tell whether its picture
 * has changed.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneFingerprint.h"

namespace mirel {

namespace {
// With both anchors at zero the size is sizeDelta alone, whatever parent rect is passed in, and
// the zero pivot puts the local origin at the bottom-left corner.
std::shared_ptr<Node> MakeRoot(const char* name, Vec2 size, Scene* scene) {
  auto root = Node::CreateDetached(name);
  root->anchorMin = {0, 0};
  root->anchorMax = {0, 0};
  root->pivot = {0, 0};
  root->sizeDelta = size;
  root->SetScene(scene);
  return root;
}

// Takes inactive nodes and disabled behaviours too, since destruction concerns them as well.
// Callers run callbacks from the finished list, not while walking the child lists.
void CollectAll(Node& node, std::vector<Behaviour*>& out) {
  for (int i = 0; i < node.ComponentCount(); ++i) out.push_back(node.Component(i));
  for (int i = 0; i < node.ChildCount(); ++i) CollectAll(*node.Child(i), out);
}
}  // namespace

Scene::Scene(SceneSettings settings) : settings_(settings) {
  glasses_.root = MakeRoot("Glasses", settings.glassesSize, this);
  glasses_.size = settings.glassesSize;
  phone_.root = MakeRoot("Phone", settings.phoneSize, this);
  phone_.size = settings.phoneSize;
}

Scene::~Scene() {
  for (auto* canvas : {&glasses_, &phone_}) {
    std::vector<Behaviour*> all;
    CollectAll(*canvas->root, all);
    for (Behaviour* b : all) b->RunDestroy();
  }
  // Comes after the callbacks of both canvases, which may still need the scene. A node kept alive
  // by another owner is then left without a pointer to the scene being destroyed.
  for (auto* canvas : {&glasses_, &phone_}) canvas->root->SetScene(nullptr);
}

Node& Scene::Root(CanvasId canvas) { return canvas == Canvas::Glasses ? *glasses_.root : *phone_.root; }
const Node& Scene::Root(CanvasId canvas) const { return canvas == Canvas::Glasses ? *glasses_.root : *phone_.root; }
Vec2 Scene::CanvasSize(CanvasId canvas) const { return canvas == Canvas::Glasses ? glasses_.size : phone_.size; }

std::optional<CanvasId> Scene::NodeCanvas(const Node& node) const {
  const Node* root = node.TreeRoot();
  if (root == glasses_.root.get()) return Canvas::Glasses;
  if (root == phone_.root.get()) return Canvas::Phone;
  return std::nullopt;
}

bool Scene::TakeVisibleChange(CanvasId canvas, bool* announced) {
  CanvasState& state = StateOf(canvas);
  // Computed even when the canvas is marked; otherwise the next call would compare with an
  // outdated value and report the same change again.
  uint64_t now = VisibleFingerprint(*state.root);
  bool changed = state.marked || now != state.shown;
  if (announced) *announced = state.marked;
  state.shown = now;
  state.marked = false;
  return changed;
}

void Scene::MarkChanged(CanvasId canvas) { StateOf(canvas).marked = true; }

void Scene::MarkChanged() {
  glasses_.marked = true;
  phone_.marked = true;
}

Node* Scene::CreateNode(std::string name, Node* parent) {
  return Node::Create(std::move(name), parent ? parent : glasses_.root.get());
}

Node* Scene::Instantiate(const Node& source, Node* parent) {
  return Node::Instantiate(source, parent ? parent : glasses_.root.get());
}

void Scene::QueueStart(Behaviour* behaviour) { pendingStart_.emplace_back(behaviour); }
void Scene::QueueDestroy(Node* node) { destroyNodes_.emplace_back(node); }
void Scene::QueueDestroy(Behaviour* behaviour) { destroyBehaviours_.emplace_back(behaviour); }

// An inactive node ends the descent, so its whole subtree is left out. Behaviours that have not
// started yet are passed over until their Start has run.
void Scene::CollectLive(Node& node, std::vector<Behaviour*>& out) {
  if (!node.ActiveSelf()) return;
  for (int i = 0; i < node.ComponentCount(); ++i) {
    Behaviour* b = node.Component(i);
    if (b->IsActiveAndEnabled() && b->Started()) out.push_back(b);
  }
  for (int i = 0; i < node.ChildCount(); ++i) CollectLive(*node.Child(i), out);
}

void Scene::Update(float dt) {
  ++frame_;
  // Pending Starts, including those of behaviours that a Start creates (bounded rounds).
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    std::vector<Weak<Behaviour>> pending;
    // Starts queued during this round land in the emptied member list and wait for the next round,
    // so the loop never walks a growing vector. What remains after 64 rounds stays queued for the
    // next Update.
    pending.swap(pendingStart_);
    for (auto& weak : pending)
      if (Behaviour* b = weak.Get()) b->RunStart();
  }
  std::vector<Behaviour*> live;
  // Borrows the member buffer to reuse its capacity from frame to frame; it still holds the
  // pointers of the last frame, hence the clear.
  live.swap(scratch_);
  live.clear();
  CollectLive(*glasses_.root, live);
  CollectLive(*phone_.root, live);
  inUpdate_ = true;
  // Nothing is freed before FlushDestroyed, so the pointers stay valid through the walk; the
  // state is checked again because an earlier Update may have disabled a later behaviour.
  for (Behaviour* b : live)
    if (b->IsActiveAndEnabled()) b->Update(dt);
  inUpdate_ = false;
  live.swap(scratch_);
}

void Scene::FixedUpdate(float dt) {
  std::vector<Behaviour*> live;
  CollectLive(*glasses_.root, live);
  CollectLive(*phone_.root, live);
  for (Behaviour* b : live)
    if (b->IsActiveAndEnabled()) b->FixedUpdate(dt);
}

// Only runs the callbacks; the caller unlinks the node afterwards.
void Scene::DestroyTree(Node& node) {
  std::vector<Behaviour*> all;
  CollectAll(node, all);
  for (Behaviour* b : all) b->RunDestroy();
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; those go in the same flush (bounded rounds).
  for (int round = 0; round < 64 && (!destroyNodes_.empty() || !destroyBehaviours_.empty()); ++round) {
    std::vector<Weak<Behaviour>> behaviours;
    behaviours.swap(destroyBehaviours_);
    for (auto& weak : behaviours) {
      Behaviour* b = weak.Get();
      if (!b) continue;
      b->RunDestroy();
      // The node may hold the last reference to the behaviour, so `b` must not be used after this.
      if (Node* n = b->NodePtr()) n->RemoveComponent(b);
    }
    std::vector<NodeHandle> nodes;
    // Swapped after the behaviours are done, so nodes that their callbacks queued are removed in
    // this same round.
    nodes.swap(destroyNodes_);
    for (auto& handle : nodes) {
      Node* n = handle.Get();
      // Empty when, for example, an ancestor queued earlier was removed and freed this node with
      // it.
      if (!n) continue;
      DestroyTree(*n);
      if (Node* parent = n->Parent()) parent->RemoveChild(n);
    }
  }
}


// Replacing releases the scene's share of the old tree, so a pointer from FindTemplate should not
// be kept across a call with the same name.
void Scene::AddTemplate(const std::string& name, std::shared_ptr<Node> root) {
  for (auto& [n, r] : templates_)
    if (n == name) {
      Log::Debug("scene: template \"{}\" replaced", name);
      r = std::move(root);
      return;
    }
  templates_.emplace_back(name, std::move(root));
}

const Node* Scene::FindTemplate(std::string_view name) const {
  for (const auto& [n, r] : templates_)
    if (n == name) return r.get();
  return nullptr;
}

}  // namespace mirel
