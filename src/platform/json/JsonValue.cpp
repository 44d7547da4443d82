/*
 * Reads values of a simdjson DOM through small views that hide the parser's types. A view holds a
 * simdjson element copied byte for byte into its slot, plus a flag that says whether the slot
 * holds one. The accessors test that flag, load the element and ask simdjson for the wanted type;
 * a failure code becomes an absent view, a fallback or an empty range. Lookups and iterators store
 * the element they reach in a new view, so a chain of lookups stays absent once one step fails.
 */
#include "platform/json/JsonValue.h"

#include <charconv>
#include <limits>

#include "platform/json/JsonSlot.h"

namespace mirel {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Call this only when present_ is set: the slot of an absent view holds zero bytes, not an
// element.
element ElementOf(const detail::JsonSlot& slot) { return detail::Load<element>(slot); }

// Without a format or precision, to_chars picks the shortest digits that read back to the same
// double, independent of the locale, and may choose an exponent, as in 1e+30. Such a form needs
// about 24 characters at most, so 64 bytes are enough.
std::string FormatDouble(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return {};
  return std::string(buffer, end);
}

}  // namespace

std::string_view JsonTypeName(JsonType type) {
  switch (type) {
    case JsonType::Absent: return "absent";
    case JsonType::Null: return "null";
    case JsonType::Bool: return "bool";
    case JsonType::Integer: return "integer";
    case JsonType::Float: return "float";
    case JsonType::String: return "string";
    case JsonType::Array: return "array";
    case JsonType::Object: return "object";
  }
  return "unknown";
}

JsonType JsonValue::Type() const {
  if (!present_) return JsonType::Absent;
  switch (ElementOf(slot_).type()) {
    case element_type::ARRAY: return JsonType::Array;
    case element_type::OBJECT: return JsonType::Object;
    // simdjson reports an integer above the signed 64-bit range as UINT64. Both kinds count as
    // Integer, so IsInteger() does not promise that AsInt() can deliver the value.
    case element_type::INT64:
    case element_type::UINT64: return JsonType::Integer;
    case element_type::DOUBLE: return JsonType::Float;
    case element_type::STRING: return JsonType::String;
    case element_type::BOOL: return JsonType::Bool;
    case element_type::NULL_VALUE: return JsonType::Null;
  }
  return JsonType::Null;
}

bool JsonValue::IsNumber() const {
  JsonType type = Type();
  return type == JsonType::Integer || type == JsonType::Float;
}

JsonValue JsonValue::operator[](std::string_view name) const {
  JsonValue result;
  if (!present_) return result;
  simdjson::dom::object object;
  if (ElementOf(slot_).get_object().get(object) != simdjson::SUCCESS) return result;
  element member;
  // at_key scans the members in document order, so a lookup takes time in proportion to the size
  // of the object.
  if (object.at_key(name).get(member) != simdjson::SUCCESS) return result;
  detail::Store(result.slot_, member);
  result.present_ = true;
  return result;
}

JsonValue JsonValue::At(size_t index) const {
  JsonValue result;
  if (!present_) return result;
  simdjson::dom::array array;
  if (ElementOf(slot_).get_array().get(array) != simdjson::SUCCESS) return result;
  element item;
  // at() walks from the start of the array, so a loop over At(i) costs the square of the length;
  // Items() steps from one element to the next.
  if (array.at(index).get(item) != simdjson::SUCCESS) return result;
  detail::Store(result.slot_, item);
  result.present_ = true;
  return result;
}

size_t JsonValue::Size() const {
  if (!present_) return 0;
  element self = ElementOf(slot_);
  simdjson::dom::array array;
  // simdjson keeps this count in 24 bits and saturates it, so a container with more than 0xFFFFFF
  // entries reports 0xFFFFFF.
  if (self.get_array().get(array) == simdjson::SUCCESS) return array.size();
  simdjson::dom::object object;
  if (self.get_object().get(object) == simdjson::SUCCESS) return object.size();
  return 0;
}

std::string_view JsonValue::AsString(std::string_view fallback) const {
  if (!present_) return fallback;
  std::string_view text;
  // The fallback is handed back as the same view, so the text behind it must live as long as the
  // result is used.
  if (ElementOf(slot_).get_string().get(text) != simdjson::SUCCESS) return fallback;
  return text;
}

int64_t JsonValue::AsInt(int64_t fallback) const {
  if (!present_) return fallback;
  int64_t value = 0;
  // Fails for a float, even 8.0, and for an integer above 9223372036854775807; both give the
  // fallback, not a rounded or wrapped number.
  if (ElementOf(slot_).get_int64().get(value) != simdjson::SUCCESS) return fallback;
  return value;
}

double JsonValue::AsDouble(double fallback) const {
  if (!present_) return fallback;
  double value = 0;
  // get_double also converts integers, so 12 gives 12.0; beyond 2^53 the result may be rounded.
  if (ElementOf(slot_).get_double().get(value) != simdjson::SUCCESS) return fallback;
  return value;
}

bool JsonValue::AsBool(bool fallback) const {
  if (!present_) return fallback;
  bool value = false;
  if (ElementOf(slot_).get_bool().get(value) != simdjson::SUCCESS) return fallback;
  return value;
}

std::string JsonValue::ToText() const {
  if (!present_) return {};
  element self = ElementOf(slot_);
  switch (self.type()) {
    case element_type::STRING: {
      // value_unsafe skips the error check. That is valid in these cases because the switch has
      // already matched the type being asked for, so keep each getter paired with its case label.
      std::string_view text = self.get_string().value_unsafe();
      return std::string(text);
    }
    case element_type::INT64: {
      int64_t value = self.get_int64().value_unsafe();
      return std::to_string(value);
    }
    case element_type::UINT64: {
      uint64_t value = self.get_uint64().value_unsafe();
      return std::to_string(value);
    }
    case element_type::DOUBLE: {
      double value = self.get_double().value_unsafe();
      return FormatDouble(value);
    }
    case element_type::BOOL: {
      bool value = self.get_bool().value_unsafe();
      return value ? "True" : "False";
    }
    case element_type::NULL_VALUE: return {};
    case element_type::ARRAY:
    case element_type::OBJECT: return simdjson::minify(self);
  }
  return {};
}

// Unlike ToText, this keeps a string's quotes and escapes and writes null as "null".
std::string JsonValue::ToJson() const {
  if (!present_) return {};
  return simdjson::minify(ElementOf(slot_));
}

JsonValue::ItemRange JsonValue::Items() const {
  ItemRange range;
  if (!present_) return range;
  simdjson::dom::array array;
  if (ElementOf(slot_).get_array().get(array) != simdjson::SUCCESS) return range;
  detail::Store(range.begin_.slot_, array.begin());
  detail::Store(range.end_.slot_, array.end());
  // Both ends become valid together. A range left at its defaults holds two invalid iterators,
  // which compare equal, so a loop over it ends before its first step.
  range.begin_.valid_ = range.end_.valid_ = true;
  return range;
}

JsonValue::MemberRange JsonValue::Members() const {
  MemberRange range;
  if (!present_) return range;
  simdjson::dom::object object;
  if (ElementOf(slot_).get_object().get(object) != simdjson::SUCCESS) return range;
  detail::Store(range.begin_.slot_, object.begin());
  detail::Store(range.end_.slot_, object.end());
  range.begin_.valid_ = range.end_.valid_ = true;
  return range;
}

JsonValue JsonValue::ItemIterator::operator*() const {
  JsonValue value;
  if (!valid_) return value;
  detail::Store(value.slot_, *detail::Load<simdjson::dom::array::iterator>(slot_));
  value.present_ = true;
  return value;
}

JsonValue::ItemIterator& JsonValue::ItemIterator::operator++() {
  if (!valid_) return *this;
  auto it = detail::Load<simdjson::dom::array::iterator>(slot_);
  ++it;
  // Load gave a copy, so the advanced iterator must be written back; otherwise the loop would stay
  // on the same item.
  detail::Store(slot_, it);
  return *this;
}

bool JsonValue::ItemIterator::operator==(const ItemIterator& other) const {
  // Validity is settled before the slots are loaded, because the slot of an invalid iterator holds
  // no simdjson iterator.
  if (valid_ != other.valid_) return false;
  if (!valid_) return true;
  return detail::Load<simdjson::dom::array::iterator>(slot_) ==
         detail::Load<simdjson::dom::array::iterator>(other.slot_);
}

JsonValue::Member JsonValue::MemberIterator::operator*() const {
  Member member;
  if (!valid_) return member;
  auto it = detail::Load<simdjson::dom::object::iterator>(slot_);
  member.name = it.key();
  detail::Store(member.value.slot_, it.value());
  member.value.present_ = true;
  return member;
}

JsonValue::MemberIterator& JsonValue::MemberIterator::operator++() {
  if (!valid_) return *this;
  auto it = detail::Load<simdjson::dom::object::iterator>(slot_);
  ++it;
  detail::Store(slot_, it);
  return *this;
}

bool JsonValue::MemberIterator::operator==(const MemberIterator& other) const {
  if (valid_ != other.valid_) return false;
  if (!valid_) return true;
  return detail::Load<simdjson::dom::object::iterator>(slot_) ==
         detail::Load<simdjson::dom::object::iterator>(other.slot_);
}

}  // namespace mirel
