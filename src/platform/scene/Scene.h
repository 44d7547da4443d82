#pragma once
// The scene: two canvases (the glasses display and the phone screen), each with a root node the
// size of its display, and the per-frame passes the engine runs over them:
//
//   Update(dt)        pending Starts, then Update of every live behaviour (tree order)
//   FixedUpdate(dt)   FixedUpdate of every live behaviour
//   Layout()          content-size fitters and layout groups, horizontally then vertically
//   Layout(node)      the same over one subtree at once, for a page that must know its new
//                     positions before the frame's pass
//   FlushDestroyed()  removes what Destroy marked during the frame (OnDisable, OnDestroy)
//
// The passes are safe against behaviours that change the tree while they run: additions start
// next frame, destruction is deferred to the flush.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Services.h"
#include "platform/math/Vector.h"
#include "platform/scene/Node.h"

namespace mirel {

enum class Canvas { Glasses, Phone };
using CanvasId = Canvas;

struct SceneSettings {
  Vec2 glassesSize{1920, 1080};
  Vec2 phoneSize{1080, 2340};  // portrait
};

class Scene {
 public:
  explicit Scene(SceneSettings settings = {});
  // Destroys every node (OnDisable and OnDestroy run).
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Node& Root(CanvasId canvas);
  const Node& Root(CanvasId canvas) const;
  Vec2 CanvasSize(CanvasId canvas) const;
  // The canvas a node is on; empty for nodes of other scenes, detached trees and templates.
  std::optional<CanvasId> NodeCanvas(const Node& node) const;

  // The engine sets its services before the first frame; until then all are null.
  void SetServices(EngineServices* services) { services_ = services; }
  EngineServices& Services() { return services_ ? *services_ : noServices_; }

  // A new node as the last child of `parent` (the glasses root when parent is nullptr).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // Deep copy of `source` as the last child of `parent` (see Node::Instantiate).
  Node* Instantiate(const Node& source, Node* parent);

  void Update(float dt);
  void FixedUpdate(float dt);
  void Layout();
  void Layout(Node& subtree);
  void FlushDestroyed();

  // ---- what the displays show ---------------------------------------------------------------
  // True when the canvas shows something else than at the previous call (see VisibleFingerprint),
  // or MarkChanged was called since; always true the first time. Whoever draws the canvas asks
  // once per frame and draws (and presents) it only then: a still page costs no drawing.
  // `announced` (when given) tells whether MarkChanged was among the reasons: then pixels may have
  // changed where no graphic did, and the whole canvas is to be drawn.
  bool TakeVisibleChange(CanvasId canvas, bool* announced = nullptr);
  // Announces a change the scene cannot see, such as pixels written straight into a texture that
  // an image shows: the canvas counts as changed at the next TakeVisibleChange.
  void MarkChanged(CanvasId canvas);
  // Both canvases (a screenshot asked for, a display shown anew).
  void MarkChanged();

  // Frames run so far (counts Update calls).
  uint64_t FrameCount() const { return frame_; }

  // Named templates (layouts register theirs here when loaded onto the scene). A later template
  // of the same name replaces the earlier one.
  void AddTemplate(const std::string& name, std::shared_ptr<Node> root);
  const Node* FindTemplate(std::string_view name) const;

  // Internal: used by nodes and behaviours.
  void QueueStart(Behaviour* behaviour);
  void QueueDestroy(Node* node);
  void QueueDestroy(Behaviour* behaviour);
  bool InUpdate() const { return inUpdate_; }

 private:
  struct CanvasState {
    std::shared_ptr<Node> root;
    Vec2 size;
    uint64_t shown = 0;   // fingerprint of what was last reported
    bool marked = true;   // changed whatever the fingerprint says (true until first reported)
  };
  CanvasState& StateOf(CanvasId canvas) { return canvas == Canvas::Glasses ? glasses_ : phone_; }
  void CollectLive(Node& node, std::vector<Behaviour*>& out);
  void DestroyTree(Node& node);

  SceneSettings settings_;
  CanvasState glasses_;
  CanvasState phone_;
  EngineServices* services_ = nullptr;
  EngineServices noServices_;
  std::vector<Weak<Behaviour>> pendingStart_;
  std::vector<NodeHandle> destroyNodes_;
  std::vector<Weak<Behaviour>> destroyBehaviours_;
  std::vector<std::pair<std::string, std::shared_ptr<Node>>> templates_;
  std::vector<Behaviour*> scratch_;
  uint64_t frame_ = 0;
  bool inUpdate_ = false;
};

}  // namespace mirel
