/*
 * Keeps a tree of nodes, works out their rectangles and matrices, and manages the behaviours on
 * them. A parent owns its children through shared pointers, while the link back to the parent is a
 * plain pointer. World matrices and rectangles are computed on request by walking up to the root.
 * Changes to the tree must keep the scene pointer, the count of layout components in each ancestor
 * and the kinds mask in step, and sync behaviours only after that. Destroying is queued while a
 * node is on a scene and immediate when it is not.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/log/Log.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Scene.h"

namespace mirel {

namespace {


// Linear part of turn * scale, projected onto the display plane. Euler angles apply z first,
// then x, then y (the usual order of UI toolkits); a turn about x or y shows foreshortened.
void RotationScale(Vec3 euler, Vec3 scale, float& a, float& b, float& c, float& d) {
  constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
  if (euler.x == 0 && euler.y == 0 && euler.z == 0) {  // the common case: no turn
    a = scale.x;
    b = 0;
    c = 0;
    d = scale.y;
    return;
  }
  float cz = std::cos(euler.z * kDeg), sz = std::sin(euler.z * kDeg);
  // The columns (a, b) and (c, d) are where the x and y axes end up. With a turn of 90 and scale
  // (2, 3) they are about (0, 2) and (-3, 0).
  if (euler.x == 0 && euler.y == 0) {
    a = cz * scale.x;
    b = sz * scale.x;
    c = -sz * scale.y;
    d = cz * scale.y;
    return;
  }
  float cx = std::cos(euler.x * kDeg), sx = std::sin(euler.x * kDeg);
  float cy = std::cos(euler.y * kDeg), sy = std::sin(euler.y * kDeg);
  // R = Ry * Rx * Rz; only the top-left 2x2 block matters for the display plane.
  float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
  float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
  float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
  float rxz[3][3], r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      rxz[i][j] = 0;
      for (int k = 0; k < 3; ++k) rxz[i][j] += rx[i][k] * rz[k][j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = 0;
      for (int k = 0; k < 3; ++k) r[i][j] += ry[i][k] * rxz[k][j];
    }
  // Scale z has no part in this, as the node's points lie in its plane. A turn of 60 about y alone
  // gives a = 0.5 * scale.x: half the width is seen.
  a = r[0][0] * scale.x;
  b = r[1][0] * scale.x;
  c = r[0][1] * scale.y;
  d = r[1][1] * scale.y;
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

// The parent owns the node and the caller gets a borrowed pointer. A new node has no components,
// so there are no layout counts or lifecycles to update.
Node* Node::Create(std::string name, Node* parent) {
  if (!parent) {
    Log::Error("scene: node \"{}\" needs a parent (use CreateDetached for a tree of its own)", name);
    return nullptr;
  }
  auto node = std::make_shared<Node>(std::move(name));
  Node* raw = node.get();
  raw->parent_ = parent;
  parent->children_.push_back(std::move(node));
  raw->SetScene(parent->scene_);
  return raw;
}

// The caller must keep the shared pointer: until SetParent puts the node into a child list,
// nothing else owns it.
std::shared_ptr<Node> Node::CreateDetached(std::string name) { return std::make_shared<Node>(std::move(name)); }

Node* Node::TreeRoot() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}
const Node* Node::TreeRoot() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// A node is not its own descendant, which is why SetParent tests for itself separately.
bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

// Changes only the pointers of the subtree. SetParent syncs the behaviours afterwards through
// RefreshLifecycle.
void Node::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetScene(scene);
}

// Checks come first, so a refused move changes nothing. After that the order matters: world values
// are read under the old parent, ownership and counts move, the scene is set, the transform is
// restored, and behaviours are synced last.
void Node::SetParent(Node* parent, KeepWorld keep) {
  if (!parent) {
    Log::Error("scene: node \"{}\": cannot leave its tree without a new parent (use Destroy)", Path());
    return;
  }
  // Such a move would make the subtree own itself and turn each walk up the parents into an
  // endless loop.
  if (parent == this || parent->IsDescendantOf(*this)) {
    Log::Error("scene: node \"{}\": cannot move under itself", Path());
    return;
  }
  // A node on a scene without a parent is a canvas root.
  if (!parent_ && scene_) {
    Log::Error("scene: a canvas root cannot move");
    return;
  }
  Vec2 worldPos;
  Vec3 worldScale;
  float worldTurn = 0;
  // Scale is read back as the length of each matrix column, so a turn does not distort it: the
  // column (0, 2) gives 2.
  auto lossy = [](const Affine2& m, Vec3 s) {
    return Vec3{std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d), s.z};
  };
  if (keep == KeepWorld::Yes) {
    Affine2 w = WorldMatrix();
    worldPos = w.Translation();
    worldScale = lossy(w, localScale);
    worldTurn = std::atan2(w.b, w.a) * 180.0f / std::numbers::pi_v<float>;
  }
  std::shared_ptr<Node> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Takes over ownership before the erase, which could otherwise free this node in the middle of
    // its own method.
    self = std::move(*it);
    siblings.erase(it);
  } else {
    // Needs an existing shared owner, as CreateDetached provides; without one, shared_from_this
    // throws.
    self = shared_from_this();
  }
  // Must run while parent_ still leads to the old ancestors; the new ones get the same amount
  // added below.
  if (parent_) parent_->AddLayoutCount(-layoutInSubtree_);
  parent_ = parent;
  parent->children_.push_back(std::move(self));
  parent->AddLayoutCount(layoutInSubtree_);
  SetScene(parent->scene_);
  if (keep == KeepWorld::Yes) {
    Affine2 pw = parent->WorldMatrix();
    Vec3 ps = lossy(pw, {1, 1, 1});
    float pturn = std::atan2(pw.b, pw.a) * 180.0f / std::numbers::pi_v<float>;
    // A node with world scale 2 under a parent of scale 4 gets 0.5. A parent axis of zero scale is
    // skipped to avoid dividing by it.
    if (ps.x > 0) localScale.x = worldScale.x / ps.x;
    if (ps.y > 0) localScale.y = worldScale.y / ps.y;
    // Only the turn about z is adjusted: a world turn of 30 under a parent turned by 90 becomes
    // -60.
    localRotation.z = worldTurn - pturn;
    SetPosition(worldPos);
  }
  // Comes last so that behaviours see the new parent, scene and position when they are synced.
  RefreshLifecycle();
}

// The index is the final position. Moving A to 2 in [A, B, C, D] erases it first and inserts at 2
// of [B, C, D], giving [B, C, A, D]. Values out of range go to the nearest end.
void Node::MoveToIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int count = static_cast<int>(siblings.size());
  index = std::clamp(index, 0, count - 1);
  int current = GetSiblingIndex();
  if (current == index) return;
  auto self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() { MoveToIndex(parent_ ? parent_->ChildCount() - 1 : 0); }
void Node::SetAsFirstSibling() { MoveToIndex(0); }
void Node::SetSiblingIndex(int index) { MoveToIndex(index); }

int Node::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

// An empty path gives the node itself. At each step the first child of that name is taken without
// trying later ones of the same name, and inactive children are found too.
Node* Node::FindChild(std::string_view path) const {
  const Node* node = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& child : node->children_)
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    node = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    if (path.empty()) return nullptr;  // a trailing '/' names nothing
  }
  return const_cast<Node*>(node);
}

// Leaves out the root's name, so the result can be passed to FindChild on the root; for the root
// itself it is empty.
std::string Node::Path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n->parent_; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  RefreshLifecycle();
}

void Node::RefreshLifecycle() {
  if (!scene_) {
    // Off the scene: only behaviours that were live (moved off a scene) need their OnDisable.
    std::vector<Behaviour*> live;
    auto collect = [&](auto&& self, Node& n) -> void {
      for (auto& c : n.components_)
        if (c->IsActiveAndEnabled()) live.push_back(c.get());
      for (auto& child : n.children_) self(self, *child);
    };
    collect(collect, *this);
    for (Behaviour* b : live) b->SyncLifecycle();
    return;
  }
  // Collected before any sync, because behaviour code run by a sync may change the child and
  // component lists that are being walked.
  std::vector<Behaviour*> all;
  auto collect = [&](auto&& self, Node& n) -> void {
    for (auto& c : n.components_) all.push_back(c.get());
    for (auto& child : n.children_) self(self, *child);
  };
  collect(collect, *this);
  for (Behaviour* b : all) b->SyncLifecycle();
}

// On a scene the node stays in the tree after this call until the scene handles its queue, and
// IsDestroyed tells the two states apart. The mark makes a second call do nothing.
void Node::Destroy() {
  if (destroyMarked_) return;
  if (!parent_ && scene_) {
    Log::Error("scene: a canvas root cannot be destroyed");
    return;
  }
  destroyMarked_ = true;
  if (scene_) {
    scene_->QueueDestroy(this);
    return;
  }
  // Off the scene nothing runs in frames: remove at once.
  std::vector<Behaviour*> all;
  auto collect = [&](auto&& self, Node& n) -> void {
    for (auto& c : n.components_) all.push_back(c.get());
    for (auto& child : n.children_) self(self, *child);
  };
  collect(collect, *this);
  for (Behaviour* b : all) b->RunDestroy();
  // May free this node, so no member can be used after it. A detached root has no parent and lives
  // as long as its outside owner holds it.
  if (parent_) parent_->RemoveChild(this);
}

void Node::DestroyChildren() {
  // Copy first: off the scene, children are removed at once.
  std::vector<Node*> children;
  for (auto& c : children_) children.push_back(c.get());
  for (Node* c : children) c->Destroy();
}

// Looks at the ancestors too, since marking a node does not mark its children.
bool Node::IsDestroyed() const {
  for (const Node* n = this; n; n = n->parent_)
    if (n->destroyMarked_) return true;
  return false;
}

// The local pointer keeps the child alive while counts and links are updated. If someone else also
// owns it, it lives on as a detached root; otherwise it is freed on return.
void Node::RemoveChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::shared_ptr<Node> keep = std::move(*it);
  children_.erase(it);
  AddLayoutCount(-keep->layoutInSubtree_);
  keep->parent_ = nullptr;
  keep->SetScene(nullptr);
}

// ---- rect transform ---------------------------------------------------------------------------

Affine2 Node::TurnedLocalMatrix(const Rect& parentRect) const {
  Affine2 m;
  RotationScale(localRotation, localScale, m.a, m.b, m.c, m.d);
  Vec2 t = LocalPosition(parentRect);
  m.tx = t.x;
  m.ty = t.y;
  return m;
}

namespace {
// Carries matrix and rectangle together from the root down, because a node's own values depend on
// its parent's rectangle. A root is measured against a default Rect.
void WorldState(const Node& node, Affine2& world, Rect& rect) {
  if (const Node* p = node.Parent()) {
    Affine2 pw;
    Rect pr;
    WorldState(*p, pw, pr);
    world = pw * node.LocalMatrix(pr);
    rect = node.LocalRect(pr);
  } else {
    world = node.LocalMatrix(Rect{});
    rect = node.LocalRect(Rect{});
  }
}
}  // namespace

Rect Node::LocalRect() const {
  if (!parent_) return LocalRect(Rect{});
  Affine2 pw;
  Rect pr;
  WorldState(*parent_, pw, pr);
  return LocalRect(pr);
}

Vec2 Node::Size() const {
  Rect r = LocalRect();
  return {r.width, r.height};
}

Affine2 Node::WorldMatrix() const {
  Affine2 w;
  Rect r;
  WorldState(*this, w, r);
  return w;
}

std::array<Vec2, 4> Node::WorldCorners() const {
  Affine2 w;
  Rect r;
  WorldState(*this, w, r);
  return {w.Apply({r.x, r.y}), w.Apply({r.x, r.YMax()}), w.Apply({r.XMax(), r.YMax()}), w.Apply({r.XMax(), r.y})};
}

// The upright box around the four corners, larger than the node itself when it is turned: a 10 by
// 10 node at 45 degrees gives about 14.1 by 14.1.
Rect Node::WorldRect() const {
  auto corners = WorldCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const auto& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 Node::Position() const { return WorldMatrix().Translation(); }

// Brings the target into the parent's space and shifts anchoredPosition by what is missing,
// leaving anchors and pivot alone. From local (10, 0) to target (25, 5) it adds (15, 5).
void Node::SetPosition(Vec2 world) {
  Affine2 pw;
  Rect pr;
  if (parent_) WorldState(*parent_, pw, pr);
  auto inv = pw.Inverse();
  if (!inv) return;  // a collapsed parent has no position to aim at
  Vec2 target = inv->Apply(world);
  anchoredPosition += target - LocalPosition(pr);
}

// The anchors already give the node a share of the parent, and sizeDelta holds the rest. With a
// parent 200 wide, anchors at 0.25 and 0.75 and a size of 150, it becomes 150 - 100 = 50.
void Node::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr = parent_ ? parent_->LocalRect() : Rect{};
  float parentSize = axis == 0 ? pr.width : pr.height;
  float span = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
  (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * span;
}

// ---- components -------------------------------------------------------------------------------

namespace {
constexpr uint32_t kLayoutKinds = kKindLayoutGroup | kKindContentSizeFitter;
}  // namespace

// Adjusts this node and its ancestors, so each node knows how many layout components its subtree
// holds without searching it.
void Node::AddLayoutCount(int delta) {
  if (delta == 0) return;
  for (Node* n = this; n; n = n->parent_) n->layoutInSubtree_ += delta;
}

// The sync comes last, when the behaviour knows its node and is in the component list, so code it
// runs can already find it there.
void Node::AttachComponent(std::shared_ptr<Behaviour> component) {
  Behaviour* raw = component.get();
  raw->AttachTo(this);
  kinds_ |= raw->Kinds();
  if (raw->Kinds() & kLayoutKinds) AddLayoutCount(1);
  components_.push_back(std::move(component));
  raw->SyncLifecycle();
}

Behaviour* Node::AddComponent(const BehaviourClass& cls) {
  auto component = cls.create();
  Behaviour* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

// Only detaches: RunDestroy is left to the caller. The local pointer keeps the component alive for
// the Kinds call after the erase.
void Node::RemoveComponent(Behaviour* component) {
  auto it = std::find_if(components_.begin(), components_.end(), [component](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return;
  std::shared_ptr<Behaviour> keep = std::move(*it);
  components_.erase(it);
  if (keep->Kinds() & kLayoutKinds) AddLayoutCount(-1);
  RecomputeKinds();
}

// Rebuilt from scratch because another component may still have the same bit, so it cannot simply
// be cleared.
void Node::RecomputeKinds() {
  kinds_ = 0;
  for (const auto& c : components_) kinds_ |= c->Kinds();
}

void Destroy(Node* node) {
  if (node) node->Destroy();
}

void Destroy(Behaviour* behaviour) {
  if (!behaviour || behaviour->DestroyMarked()) return;
  // Marked before anything runs, so that a nested call from the behaviour's own destroy code
  // returns at once.
  behaviour->MarkDestroyed();
  Node* node = behaviour->NodePtr();
  if (node && node->GetScene()) {
    node->GetScene()->QueueDestroy(behaviour);
    return;
  }
  // Must come before RemoveComponent, which may free the behaviour.
  behaviour->RunDestroy();
  if (node) node->RemoveComponent(behaviour);
}

}  // namespace mirel
