#pragma once
// Reuse of list items by template name (one instance, ObjectPool::ObjectInstance). Pages take
// items with GetPooledObject and hand them back with RecoveryObjectPool instead of destroying
// and re-creating them.
//
//   Node* item = ObjectPool::ObjectInstance->GetPooledObject(*itemTemplate, content);
//   ...
//   ObjectPool::ObjectInstance->RecoveryObjectPool(item);

#include <deque>
#include <map>
#include <string>

#include "platform/scene/Handle.h"

namespace mirel {

class Node;

class ObjectPool {
 public:
  static inline ObjectPool* ObjectInstance = nullptr;

  ObjectPool();
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // When set, the pool gives out only recovered instances and never creates new ones.
  bool lockPoolSize = false;

  // The oldest recovered instance of the template's name (activated and moved under `parent`);
  // when there is none left, a new copy of the template under `parent` named like the template,
  // or nullptr when lockPoolSize is set (or `parent` is missing).
  Node* GetPooledObject(const Node& prefab, Node* parent);
  // Deactivates the instance and queues it under its name when the pool knows that name;
  // otherwise it just stays inactive. An instance already queued is not queued twice.
  void RecoveryObjectPool(Node* instance);

  // Recovered instances waiting under a name (destroyed ones included until they are met).
  size_t Waiting(const std::string& name) const;

 private:
  std::map<std::string, std::deque<NodeHandle>, std::less<>> pool_;
};

}  // namespace mirel
