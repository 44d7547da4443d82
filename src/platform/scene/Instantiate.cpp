// Node::Instantiate: deep copies of subtrees (templates), with references remapped into the copy.

#include <unordered_map>
#include <unordered_set>

#include "platform/log/Log.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Node.h"

namespace mirel {

namespace {

// Translates source pointers to their copies. A pointer that was not copied comes back unchanged,
// so references leading out of the subtree keep their original target and null stays null.
class CopyMap : public RefRemap {
 public:
  std::unordered_map<const Node*, Node*> nodes;
  std::unordered_map<const Behaviour*, Behaviour*> behaviours;
  Node* MapNode(Node* node) const override {
    auto it = nodes.find(node);
    return it == nodes.end() ? node : it->second;
  }
  Behaviour* MapBehaviour(Behaviour* behaviour) const override {
    auto it = behaviours.find(behaviour);
    return it == behaviours.end() ? behaviour : it->second;
  }
};

// A copied behaviour whose fields are still to be filled from its source.
struct Pending {
  const BehaviourClass* cls;
  Behaviour* dst;
  const Behaviour* src;
};

// First pass: builds nodes and default behaviours and records each pair in map, leaving the
// declared fields to the caller.
void CopyStructure(const Node& src, Node& dst, CopyMap& map, std::vector<Pending>& pending) {
  map.nodes[&src] = &dst;
  dst.SetActive(src.ActiveSelf());
  dst.anchorMin = src.anchorMin;
  dst.anchorMax = src.anchorMax;
  dst.pivot = src.pivot;
  dst.anchoredPosition = src.anchoredPosition;
  dst.sizeDelta = src.sizeDelta;
  dst.localScale = src.localScale;
  dst.localRotation = src.localRotation;
  for (int i = 0; i < src.ComponentCount(); ++i) {
    const Behaviour* b = src.Component(i);
    if (b->DestroyMarked()) continue;
    const BehaviourClass* cls = BehaviourRegistry::Instance().Find(b->ClassName());
    if (!cls) {
      // Each unregistered class is reported once per run, however many copies are made; the rest
      // of the node is still copied.
      static std::unordered_set<std::string> reported;
      if (reported.insert(std::string(b->ClassName())).second)
        Log::Error("scene: copy of \"{}\": behaviour {} is not registered (MIREL_BEHAVIOUR) and is left out",
                   src.Path(), b->ClassName());
      continue;
    }
    // Built detached: nothing runs until the copy is attached.
    std::shared_ptr<Behaviour> copy = cls->create();
    copy->SetEnabled(b->Enabled());
    // Taken before the move, since copy is empty once dst owns the behaviour.
    Behaviour* raw = copy.get();
    dst.AttachComponent(std::move(copy));
    map.behaviours[b] = raw;
    pending.push_back({cls, raw, b});
  }
  for (int i = 0; i < src.ChildCount(); ++i) {
    const Node* child = src.Child(i);
    if (child->DestroyMarked()) continue;
    Node* copy = Node::Create(child->Name(), &dst);
    CopyStructure(*child, *copy, map, pending);
  }
}

}  // namespace

Node* Node::Instantiate(const Node& source, Node* parent) {
  if (!parent) {
    Log::Error("scene: copy of \"{}\" needs a parent", source.Name());
    return nullptr;
  }
  auto root = Node::CreateDetached(source.Name());
  CopyMap map;
  std::vector<Pending> pending;
  CopyStructure(source, *root, map, pending);
  // Second pass, run once the map is complete, because a field may refer to a node or behaviour
  // that comes later in the tree.
  for (const Pending& p : pending)
    for (const FieldInfo& f : p.cls->fields)
      if (f.copy) f.copy(*p.dst, *p.src, map);
  Node* raw = root.get();
  // Attached last, so behaviours join the tree with their fields filled in. It also lets parent
  // lie inside source without the copy being copied into itself.
  root->SetParent(parent);
  return raw;
}

}  // namespace mirel
