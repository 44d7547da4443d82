#include "input/LongPressEvent.h"

#include <algorithm>

namespace mirel {

LongPressEvent::Id LongPressEvent::Add(const void* owner, Handler handler) {
  if (!handler) return 0;
  auto entry = std::make_shared<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->fn = std::move(handler);
  entries_.push_back(entry);
  return entry->id;
}

void LongPressEvent::Remove(Id id) {
  std::erase_if(entries_, [id](const std::shared_ptr<Entry>& e) {
    if (e->id != id) return false;
    e->alive = false;
    return true;
  });
}

void LongPressEvent::Remove(const void* owner) {
  std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) {
    if (e->owner != owner) return false;
    e->alive = false;
    return true;
  });
}

void LongPressEvent::Clear() {
  for (auto& e : entries_) e->alive = false;
  entries_.clear();
}

void LongPressEvent::Raise(Vec2 position) const {
  // A snapshot, so that listeners may change the list while they run; the alive flag skips
  // those removed before their turn.
  auto snapshot = entries_;
  for (const auto& e : snapshot) {
    if (!e->alive) continue;
    auto fn = e->fn;  // the entry may be removed by its own call
    fn(position);
  }
}

size_t LongPressEvent::Count() const { return entries_.size(); }

bool LongPressEvent::Has(const void* owner) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [owner](const std::shared_ptr<Entry>& e) { return e->owner == owner; });
}

}  // namespace mirel
