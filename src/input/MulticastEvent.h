#pragma once
// A multicast event: listeners with the event's argument types (none, a position, a distance …)
// are called synchronously in the order they were added. The long-press channel, the click
// listeners of a control, the hold-to-activate button and the mini-video flick use it.
//
// Listeners may add or remove listeners (themselves included) while the event is raised: a
// listener removed before its turn is not called, one added is called from the next raise on.
// Raising an event without listeners does nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mirel {

template <typename... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  // `owner` groups listeners for Remove(owner); it is never dereferenced. An empty handler is
  // refused and gives 0.
  Id Add(const void* owner, Handler handler) {
    if (!handler) return 0;
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->fn = std::move(handler);
    entries_.push_back(std::move(entry));
    return nextId_ - 1;
  }
  void Remove(Id id) {
    std::erase_if(entries_, [id](const std::shared_ptr<Entry>& e) { return e->id == id && Kill(*e); });
  }
  // Removes every listener of `owner`.
  void Remove(const void* owner) {
    std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) { return e->owner == owner && Kill(*e); });
  }
  void Clear() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }

  void Raise(Args... args) const {
    // A snapshot, so that listeners may change the list while they run; the alive flag skips
    // those removed before their turn.
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (!e->alive) continue;
      auto fn = e->fn;  // the entry may be removed by its own call
      fn(args...);
    }
  }

  size_t Count() const { return entries_.size(); }
  bool Has(const void* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [owner](const std::shared_ptr<Entry>& e) { return e->owner == owner; });
  }

 private:
  struct Entry {
    Id id = 0;
    const void* owner = nullptr;
    Handler fn;
    bool alive = true;
  };
  static bool Kill(Entry& e) {
    e.alive = false;
    return true;
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  Id nextId_ = 1;
};

}  // namespace mirel
