#pragma once
// A multicast event of the controls with any arguments: a trigger's enter and exit (none), a
// toggle group's selection (the toggle's name). Listeners are called synchronously in the order
// they were added.
//
// Listeners may add or remove listeners (themselves included) while the event is raised: a
// listener removed before its turn is not called, one added is called from the next raise on.
//
//   ControlEvent<const std::string&> selected;
//   selected.Add(this, [this](const std::string& name) { OnKindChanged(name); });
//   selected.Raise("Movie");

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mirel {

template <typename... Args>
class ControlEvent {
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
    entries_.push_back(entry);
    return entry->id;
  }
  Id Add(Handler handler) { return Add(nullptr, std::move(handler)); }

  void Remove(Id id) {
    Drop([id](const Entry& e) { return e.id == id; });
  }
  void Remove(const void* owner) {
    Drop([owner](const Entry& e) { return e.owner == owner; });
  }
  void Clear() {
    Drop([](const Entry&) { return true; });
  }

  void Raise(Args... args) const {
    // A copy, so that listeners may change the list while it is walked.
    std::vector<std::shared_ptr<Entry>> now = entries_;
    for (const auto& e : now)
      if (e->alive) e->fn(args...);
  }

  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Id id = 0;
    const void* owner = nullptr;
    Handler fn;
    bool alive = true;
  };
  template <typename Pred>
  void Drop(Pred pred) {
    std::vector<std::shared_ptr<Entry>> kept;
    for (auto& e : entries_) {
      if (pred(*e)) e->alive = false;
      else kept.push_back(e);
    }
    entries_ = std::move(kept);
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  Id nextId_ = 1;
};

}  // namespace mirel
