#pragma once
// The life of whoever owns timers, routines and tweens (normally a behaviour).
//
// An owner holds a TaskOwner by shared pointer; services keep a weak pointer. A task checks the
// owner before every step: when the owner is gone (destroyed), or its `epoch` has moved on since the
// task started (the owner was disabled, which bumps the epoch), the task ends silently.

#include <cstdint>
#include <memory>

namespace mirel {

struct TaskOwner {
  bool enabled = true;     // false while the owner is disabled
  uint64_t epoch = 0;      // bumped on every disable; tasks started before then stop
  void Disable() { enabled = false; ++epoch; }
  void Enable() { enabled = true; }
};

using TaskOwnerPtr = std::shared_ptr<TaskOwner>;
using TaskOwnerWeak = std::weak_ptr<TaskOwner>;

}  // namespace mirel
