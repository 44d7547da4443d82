#include "core/ObjectPool.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Node.h"

namespace mirel {

ObjectPool::ObjectPool() {
  if (ObjectInstance) Log::Error("ObjectPool: a second instance replaces the first");
  ObjectInstance = this;
}

ObjectPool::~ObjectPool() {
  if (ObjectInstance == this) ObjectInstance = nullptr;
}

Node* ObjectPool::GetPooledObject(const Node& prefab, Node* parent) {
  auto& queue = pool_[prefab.Name()];
  // Instances destroyed while they waited are skipped.
  while (!queue.empty()) {
    NodeHandle handle = queue.front();
    queue.pop_front();
    Node* instance = handle.Get();
    if (!instance || instance->IsDestroyed()) continue;
    instance->SetActive(true);
    if (parent) instance->SetParent(parent);
    return instance;
  }
  if (lockPoolSize) return nullptr;
  if (!parent) {
    Log::Error("ObjectPool: a new \"{}\" needs a parent", prefab.Name());
    return nullptr;
  }
  Node* created = Node::Instantiate(prefab, parent);
  if (created) created->SetName(prefab.Name());
  return created;
}

void ObjectPool::RecoveryObjectPool(Node* instance) {
  if (!instance) return;
  instance->SetActive(false);
  auto it = pool_.find(instance->Name());
  if (it == pool_.end()) return;
  auto& queue = it->second;
  const bool queued = std::any_of(queue.begin(), queue.end(),
                                  [&](const NodeHandle& h) { return h.Get() == instance; });
  if (!queued) queue.push_back(instance->Handle());
}

size_t ObjectPool::Waiting(const std::string& name) const {
  auto it = pool_.find(name);
  return it == pool_.end() ? 0 : it->second.size();
}

}  // namespace mirel
