#pragma once
// Internal to the JSON reader: moves the parser's own small value types in and out of the opaque
// slots that JsonValue and its iterators carry.

#include <simdjson.h>

#include <cstring>
#include <type_traits>

#include "platform/json/JsonValue.h"

namespace mirel::detail {

template <typename T>
void Store(JsonSlot& slot, const T& value) {
  static_assert(sizeof(T) <= sizeof(JsonSlot) && alignof(T) <= alignof(JsonSlot));
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  std::memcpy(slot.bytes, &value, sizeof(T));
}

template <typename T>
T Load(const JsonSlot& slot) {
  static_assert(sizeof(T) <= sizeof(JsonSlot) && alignof(T) <= alignof(JsonSlot));
  static_assert(std::is_trivially_copyable_v<T>);
  T value;
  std::memcpy(&value, slot.bytes, sizeof(T));
  return value;
}

}  // namespace mirel::detail
