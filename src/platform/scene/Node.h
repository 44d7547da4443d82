#pragma once
// A named element of the scene: an ordered list of children (sibling index = draw order, later
// siblings draw on top), an active flag, a rect transform and components (behaviours).
//
// Rect transform (the same model as the usual UI toolkits): the anchors `anchorMin`/`anchorMax`
// are fractions of the parent rect; `sizeDelta` is the size beyond the anchor rect; `pivot` is the
// fraction of the own rect that `anchoredPosition` places, relative to the anchor reference point
// (the anchor rect lerped by the pivot). `localScale` and `localRotation` (Euler degrees; z turns
// in the display plane) apply about the pivot. Display coordinates: origin bottom-left, y up.
//
// Ownership: a node is owned by its parent; canvases own the roots. Keep a `NodeHandle` where a
// reference may outlive the node. Nodes are destroyed at the end of the frame (see Destroy).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Affine.h"
#include "platform/scene/Handle.h"

namespace mirel {

class Behaviour;
class Scene;
struct BehaviourClass;

// Whether SetParent keeps the world position, scale and turn (by adjusting the local ones).
enum class KeepWorld { No, Yes };
// Whether a search includes nodes that are not active in the hierarchy.
enum class Inactive { Exclude, Include };

class Node : public std::enable_shared_from_this<Node> {
 public:
  // Creates a node as the last child of `parent`; the parent owns it.
  static Node* Create(std::string name, Node* parent);
  // Creates a node that belongs to no tree (layouts are built this way before they are attached);
  // the caller owns it until SetParent hands it to a parent.
  static std::shared_ptr<Node> CreateDetached(std::string name);
  // Deep copy of `source` (children, components, behaviour fields) as the last child of `parent`.
  // References inside the copy that point into `source` are remapped into the copy.
  static Node* Instantiate(const Node& source, Node* parent);

  explicit Node(std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // ---- identity and tree --------------------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  NodeHandle Handle() { return NodeHandle(this); }

  Node* Parent() const { return parent_; }
  // The top of the tree (the canvas root for nodes on screen).
  Node* TreeRoot();
  const Node* TreeRoot() const;
  // The scene the node is on (nullptr while detached or under a template).
  Scene* GetScene() const { return scene_; }

  // Moves the node under `parent` as its last child. A nullptr parent is refused (logged): a
  // node on screen leaves only through Destroy. Moving a node under its own subtree is refused.
  void SetParent(Node* parent, KeepWorld keep = KeepWorld::No);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Clamped to the valid range.
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // nullptr when out of range.
  Node* Child(int index) const {
    return index < 0 || index >= ChildCount() ? nullptr : children_[static_cast<size_t>(index)].get();
  }
  // Relative path of exact names, "Panel/Content/Items"; nullptr when any part is missing.
  // An empty path names this node.
  Node* FindChild(std::string_view path) const;
  // Names from the tree root (excluded) down to this node, joined with '/'; "" for the root.
  std::string Path() const;
  bool IsDescendantOf(const Node& ancestor) const;

  // ---- activity -----------------------------------------------------------------------------
  bool ActiveSelf() const { return active_; }
  // Self and every ancestor active.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // ---- destruction (deferred) ---------------------------------------------------------------
  // Marks the node and its subtree; the scene removes them at FlushDestroyed (end of frame).
  void Destroy();
  // Marks every child (a list about to be refilled); the node itself stays.
  void DestroyChildren();
  // True when this node or an ancestor has been marked for destruction.
  bool IsDestroyed() const;

  // ---- rect transform -----------------------------------------------------------------------
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec3 localScale{1, 1, 1};
  Vec3 localRotation{0, 0, 0};  // Euler degrees

  // The own rect in local space (origin at the pivot), given the parent's local rect. Inline, with
  // LocalPosition and LocalMatrix below: the hit test, layout and drawing visit every node.
  Rect LocalRect(const Rect& parentRect) const {
    const Vec2 size{parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                    parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  Rect LocalRect() const;
  // Size of the own rect.
  Vec2 Size() const;
  // Position of the pivot in the parent's local space, given the parent's local rect.
  Vec2 LocalPosition(const Rect& parentRect) const {
    const Vec2 ref{parentRect.x + parentRect.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
                   parentRect.y + parentRect.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return ref + anchoredPosition;
  }
  // Local space -> parent local space (translation to the pivot, turn, scale).
  Affine2 LocalMatrix(const Rect& parentRect) const {
    if (localRotation.x != 0 || localRotation.y != 0 || localRotation.z != 0) return TurnedLocalMatrix(parentRect);
    const Vec2 t = LocalPosition(parentRect);
    return Affine2{localScale.x, 0, 0, localScale.y, t.x, t.y};
  }
  // Local space -> display pixels of the canvas.
  Affine2 WorldMatrix() const;
  // The four corners in display pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> WorldCorners() const;
  // Axis-aligned bounds of the corners, in display pixels.
  Rect WorldRect() const;
  // World position of the pivot, in display pixels.
  Vec2 Position() const;
  Vec2 DisplayPosition() const { return Position(); }
  // Moves the node (through anchoredPosition) so that its pivot lands at `world`.
  void SetPosition(Vec2 world);
  // Sets the size along an axis (0 = x, 1 = y) whatever the anchors, like a layout does.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // ---- components ---------------------------------------------------------------------------
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  // Adds a behaviour of a registered class (used by the layout loader and the copier).
  Behaviour* AddComponent(const BehaviourClass& cls);

  // First component of type T (also one marked for destruction but not yet flushed).
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // First T on this node or below, in tree order (parent before children, siblings in order).
  template <typename T>
  T* GetComponentInChildren(Inactive inactive = Inactive::Exclude) const {
    if (inactive == Inactive::Exclude && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(inactive)) return t;
    return nullptr;
  }
  // First T on this node or its nearest ancestor that has one.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  // Every T on this node and below, in tree order.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Exclude) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, inactive);
    return out;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Behaviour* Component(int index) const {
    return index < 0 || index >= ComponentCount() ? nullptr : components_[static_cast<size_t>(index)].get();
  }

  // Kind bits of the built-in components on this node (fast checks for render, layout, hits).
  uint32_t ComponentKinds() const { return kinds_; }
  // Layout groups and content-size fitters on this node and below (the layout pass skips
  // subtrees without any).
  int LayoutComponentsInSubtree() const { return layoutInSubtree_; }

  // Internal: used by the scene and the behaviours.
  void AttachComponent(std::shared_ptr<Behaviour> component);
  void RemoveComponent(Behaviour* component);  // immediately; the scene calls it at flush
  void RemoveChild(Node* child);               // immediately; the scene calls it at flush
  bool DestroyMarked() const { return destroyMarked_; }
  void SetScene(Scene* scene);                 // propagates over the subtree
  void RecomputeKinds();

 private:
  // LocalMatrix of a turned node (the trigonometry lives in the source file).
  Affine2 TurnedLocalMatrix(const Rect& parentRect) const;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, Inactive inactive) const {
    if (inactive == Inactive::Exclude && !ActiveInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, inactive);
  }
  void MoveToIndex(int index);
  void AddLayoutCount(int delta);
  void RefreshLifecycle();

  // Fields read by every walk (render, hit test, layout) first, the name last.
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::shared_ptr<Behaviour>> components_;
  uint32_t kinds_ = 0;
  int layoutInSubtree_ = 0;
  bool active_ = true;
  bool destroyMarked_ = false;
  std::string name_;
};

// Marks a node (with its subtree) or a behaviour for destruction at the end of the frame.
void Destroy(Node* node);
void Destroy(Behaviour* behaviour);

}  // namespace mirel

#include "platform/scene/Behaviour.h"
