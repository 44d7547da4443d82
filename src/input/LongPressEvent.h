#pragma once
// A multicast event with one argument, the finger position: the start, hold and end events of
// the long-press channel. Listeners are called synchronously in the order they were added.
//
// Listeners may add or remove listeners (themselves included) while the event is raised: a
// listener removed before its turn is not called, one added is called from the next raise on.
// Raising an event without listeners does nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector.h"

namespace mirel {

class LongPressEvent {
 public:
  using Handler = std::function<void(Vec2)>;
  using Id = uint64_t;

  // `owner` groups listeners for Remove(owner); it is never dereferenced. An empty handler is
  // refused and gives 0.
  Id Add(const void* owner, Handler handler);
  void Remove(Id id);
  // Removes every listener of `owner`.
  void Remove(const void* owner);
  void Clear();

  void Raise(Vec2 position) const;

  size_t Count() const;
  bool Has(const void* owner) const;

 private:
  struct Entry {
    Id id = 0;
    const void* owner = nullptr;
    Handler fn;
    bool alive = true;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  Id nextId_ = 1;
};

}  // namespace mirel
