/*
 * Keeps a list of listeners for each string key and hands it to the Broadcast template in the
 * header. Add and Listeners compare signatures, and that check is what makes Broadcast's cast from
 * void back to the function type valid. Removal goes through RemoveWhere, which marks entries dead
 * as well as erasing them, because a running broadcast may still be walking an older copy of the
 * list. Nothing here locks, so calls must not overlap between threads.
 */
#include "platform/bus/EventBus.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/log/Log.h"

namespace mirel {

EventBus::EventBus() = default;
EventBus::~EventBus() = default;

std::string EventBus::TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // When demangling fails, the raw type name is used. The buffer comes from malloc, hence
  // std::free; freeing null is harmless.
  std::string out = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  // Listeners of std::string read better without the allocator noise.
  if (out.starts_with("std::__cxx11::basic_string<char")) out = "std::string";
  return out;
}

ListenerId EventBus::Add(std::string_view key, const void* owner, const Signature& signature,
                         std::shared_ptr<void> fn) {
  auto it = channels_.find(key);
  if (it == channels_.end()) {
    it = channels_.emplace(std::string(key), Channel{signature, std::make_shared<EntryList>()}).first;
  } else if (it->second.entries->empty()) {
    // A running broadcast may still hold the old list, but its removed entries are marked dead, so
    // none is called with the new signature.
    it->second.signature = signature;  // a key without listeners takes the new signature
  } else if (!(it->second.signature == signature)) {
    Log::Error("event bus: listener for \"{}\" takes ({}) but the key carries ({}); listener ignored", key,
               signature.name(), it->second.signature.name());
    return kNoListener;
  }
  auto entry = std::make_shared<Entry>();
  // Ids start at 1 and are not reused, so an old id cannot remove a newer listener. A refused
  // listener uses up no id.
  entry->id = nextId_++;
  entry->owner = owner;
  entry->fn = std::move(fn);
  Writable(it->second).push_back(entry);
  return entry->id;
}

std::shared_ptr<const EventBus::EntryList> EventBus::Listeners(std::string_view key, const Signature& signature) {
  auto it = channels_.find(key);
  if (it == channels_.end() || it->second.entries->empty()) return nullptr;
  if (!(it->second.signature == signature)) {
    Log::Error("event bus: broadcast of \"{}\" carries ({}) but its listeners take ({}); broadcast ignored", key,
               signature.name(), it->second.signature.name());
    return nullptr;
  }
  return it->second.entries;
}

EventBus::EntryList& EventBus::Writable(Channel& channel) {
  // Copies the list of pointers, not the entries. If a broadcast walks [A, B, C] and A removes B,
  // the channel gets [A, C]; the broadcast keeps its three entries but sees B's alive flag turned
  // off and skips it.
  if (channel.entries.use_count() > 1) channel.entries = std::make_shared<EntryList>(*channel.entries);
  return *channel.entries;
}

void EventBus::RemoveWhere(std::string_view key, const std::function<bool(const Entry&)>& match) {
  auto it = channels_.find(key);
  if (it == channels_.end()) return;
  auto& current = *it->second.entries;
  // Checking first avoids copying the list when nothing would be removed.
  if (std::none_of(current.begin(), current.end(), [&](const auto& e) { return match(*e); })) return;
  auto& list = Writable(it->second);
  std::erase_if(list, [&](const std::shared_ptr<Entry>& e) {
    if (!match(*e)) return false;
    e->alive = false;  // a broadcast in progress skips it
    e->fn.reset();
    return true;
  });
}

void EventBus::RemoveEverywhere(const std::function<bool(const std::string&, const Entry&)>& match) {
  // Channels stay in the map even when their lists become empty, so this loop's iterators remain
  // valid during removal.
  for (auto& [key, channel] : channels_) {
    const std::string& k = key;
    RemoveWhere(k, [&](const Entry& e) { return match(k, e); });
  }
}

void EventBus::RemoveListener(ListenerId id) {
  if (id == kNoListener) return;
  RemoveEverywhere([id](const std::string&, const Entry& e) { return e.id == id; });
}

void EventBus::RemoveListener(std::string_view key, const void* owner) {
  // Listeners added without an owner store null, so a null owner would match every one of them.
  if (!owner) return;
  RemoveWhere(key, [owner](const Entry& e) { return e.owner == owner; });
}

void EventBus::RemoveAllListeners(const void* owner) {
  if (!owner) return;
  RemoveEverywhere([owner](const std::string&, const Entry& e) { return e.owner == owner; });
}

void EventBus::MarkAsPermanent(std::string_view key) {
  if (std::find(permanent_.begin(), permanent_.end(), key) == permanent_.end()) permanent_.emplace_back(key);
}

void EventBus::Cleanup() {
  // The permanent marks themselves stay, so a key can be marked before it has listeners and
  // survives repeated cleanups.
  RemoveEverywhere([this](const std::string& key, const Entry&) {
    return std::find(permanent_.begin(), permanent_.end(), key) == permanent_.end();
  });
}

void EventBus::ClearAll() {
  RemoveEverywhere([](const std::string&, const Entry&) { return true; });
}

size_t EventBus::ListenerCount(std::string_view key) const {
  auto it = channels_.find(key);
  return it == channels_.end() ? 0 : it->second.entries->size();
}

}  // namespace mirel
