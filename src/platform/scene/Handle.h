#pragma once
// Weak handles to nodes and behaviours. A handle reads as empty (`operator bool` false, `Get()`
// nullptr) once its target has been destroyed (at the scene's end-of-frame flush), so callbacks
// that land late can check before they touch anything.
//
//   NodeHandle h = node->Handle();
//   if (Node* n = h.Get()) n->SetActive(false);

#include <memory>

namespace mirel {

class Node;
class Behaviour;

template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}  // NOLINT: an empty handle
  // From a live target (nullptr gives an empty handle).
  Weak(T* target) { Reset(target); }  // NOLINT: implicit, like a pointer
  template <typename U>
  Weak(const Weak<U>& other) { Reset(other.Get()); }  // NOLINT: from a handle of a derived class

  T* Get() const {
    auto strong = ptr_.lock();
    return strong.get();
  }
  explicit operator bool() const { return !ptr_.expired(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  // True when both name the same target (two empty handles are equal).
  template <typename U>
  bool operator==(const Weak<U>& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

  void Reset(T* target = nullptr) {
    if (!target) {
      ptr_.reset();
      return;
    }
    // Nodes and behaviours derive from enable_shared_from_this of their base type.
    auto base = target->weak_from_this().lock();
    ptr_ = std::shared_ptr<T>(base, target);
  }

 private:
  std::weak_ptr<T> ptr_;
};

using NodeHandle = Weak<Node>;
// A node reference held in a behaviour field: set from a layout path, remapped when copied.
using NodeRef = Weak<Node>;
// A behaviour reference held in a behaviour field ("path:ClassName" in a layout).
template <typename T>
using Ref = Weak<T>;

}  // namespace mirel
