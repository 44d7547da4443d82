#pragma once
// The string-keyed event bus: senders broadcast under a key with zero, one or two typed
// arguments; every listener registered under that key is called at once, synchronously, in
// registration order.
//
//   auto id = bus.AddListener<int>("TouchX", [this](int step) { Move(step); });
//   bus.AddListener("TouchClick", this, [this] { Click(); });   // owned by `this`
//   bus.Broadcast<int>("TouchX", +1);
//   bus.RemoveListener(id);
//   bus.RemoveAllListeners(this);
//
// Signatures. A key's argument signature is fixed by its first listener and released when its
// last listener is removed. Adding a listener or broadcasting with another signature is an error:
// it is logged (naming the key and both signatures) and ignored. A broadcast under a key without
// listeners does nothing.
//
// During a broadcast: listeners added are not called by that broadcast; a listener removed
// before its turn is not called; listeners may broadcast again (nested broadcasts run fully
// before the outer one continues).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace mirel {

using ListenerId = uint64_t;
// 0 is never a listener id: AddListener returns it when the listener was refused.
inline constexpr ListenerId kNoListener = 0;

class EventBus {
 public:
  EventBus();
  ~EventBus();
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

  template <typename... Args>
  ListenerId AddListener(std::string_view key, std::type_identity_t<std::function<void(Args...)>> fn) {
    return AddListener<Args...>(key, nullptr, std::move(fn));
  }
  // A listener that belongs to `owner`, so that RemoveListener(key, owner) and
  // RemoveAllListeners(owner) find it.
  template <typename... Args>
  ListenerId AddListener(std::string_view key, const void* owner,
                         std::type_identity_t<std::function<void(Args...)>> fn) {
    static_assert(sizeof...(Args) <= 2, "listeners take zero, one or two arguments");
    if (!fn) return kNoListener;
    auto holder = std::make_shared<std::function<void(Args...)>>(std::move(fn));
    return Add(key, owner, SignatureOf<Args...>(), std::move(holder));
  }

  void RemoveListener(ListenerId id);
  // Removes the listeners of `owner` under `key`.
  void RemoveListener(std::string_view key, const void* owner);
  // Removes the listeners of `owner` under every key.
  void RemoveAllListeners(const void* owner);

  template <typename... Args>
  void Broadcast(std::string_view key, std::type_identity_t<Args>... args) {
    static_assert(sizeof...(Args) <= 2, "broadcasts carry zero, one or two arguments");
    auto list = Listeners(key, SignatureOf<Args...>());
    if (!list) return;
    for (const auto& entry : *list) {
      if (!entry->alive) continue;
      // Copy the holder: the listener may remove itself (and so drop the entry's) while it runs.
      auto holder = entry->fn;
      (*static_cast<std::function<void(Args...)>*>(holder.get()))(args...);
    }
  }

  // Keys marked permanent keep their listeners through Cleanup.
  void MarkAsPermanent(std::string_view key);
  // Removes every listener except those under permanent keys.
  void Cleanup();
  // Removes every listener.
  void ClearAll();

  size_t ListenerCount(std::string_view key) const;
  bool HasListeners(std::string_view key) const { return ListenerCount(key) > 0; }

  struct Signature {
    std::type_index type;
    std::string (*name)();
    bool operator==(const Signature& o) const { return type == o.type; }
  };

 private:
  struct Entry {
    ListenerId id = 0;
    const void* owner = nullptr;
    std::shared_ptr<void> fn;
    bool alive = true;
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;
  struct Channel {
    Signature signature;
    // Shared with broadcasts in progress; changed by copy while one holds it.
    std::shared_ptr<EntryList> entries;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  template <typename... Args>
  static Signature SignatureOf() {
    return Signature{std::type_index(typeid(void (*)(Args...))), &SignatureName<Args...>};
  }
  template <typename... Args>
  static std::string SignatureName() {
    std::string out;
    ((out += (out.empty() ? "" : ", "), out += TypeName(typeid(Args))), ...);
    return out;
  }
  static std::string TypeName(const std::type_info& type);

  ListenerId Add(std::string_view key, const void* owner, const Signature& signature, std::shared_ptr<void> fn);
  // The listeners to call, or null (nothing to call, or a signature mismatch, logged).
  std::shared_ptr<const EntryList> Listeners(std::string_view key, const Signature& signature);
  // The channel's list, copied first when a broadcast holds it.
  EntryList& Writable(Channel& channel);
  void RemoveWhere(std::string_view key, const std::function<bool(const Entry&)>& match);
  void RemoveEverywhere(const std::function<bool(const std::string&, const Entry&)>& match);

  std::unordered_map<std::string, Channel, KeyHash, std::equal_to<>> channels_;
  std::vector<std::string> permanent_;
  ListenerId nextId_ = 1;
};

}  // namespace mirel
