#pragma once
// The film pages copy their tiles and buttons from hidden nodes of their own layout: a copy of
// `source` as the last child of `parent`, shown, renamed when `name` is given, and its behaviour
// of type T (null, with the copy kept, when it has none).

#include <string>

#include "platform/scene/Node.h"

namespace mirel {

template <class T>
T* ShownCopy(const Node& source, Node& parent, const std::string& name = {}) {
  Node* copy = Node::Instantiate(source, &parent);
  copy->SetActive(true);
  if (!name.empty()) copy->SetName(name);
  return copy->GetComponent<T>();
}

}  // namespace mirel
