#pragma once
// A read-only view of one value inside a parsed JsonDocument.
//
// A JsonValue is small (copy it freely) and never throws: looking up a member that is missing, or
// a member of something that is not an object, gives an *absent* value, which is different from a
// JSON null. Every view (and every std::string_view it hands out) stays valid exactly as long as
// the JsonDocument it came from; it must not outlive it.
//
//   JsonDocument doc = JsonDocument::Parse(reply);
//   for (JsonValue item : doc.Root()["data"]["data"].Items())
//     names.push_back(item["name"].ToText());

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace mirel {

enum class JsonType { Absent, Null, Bool, Integer, Float, String, Array, Object };

// Name of a type for error texts ("absent", "null", "bool", "integer", ...).
std::string_view JsonTypeName(JsonType type);

namespace detail {
// Opaque room for the parser's own element and iterator types, so that this header does not pull
// the whole JSON parser into every file that reads a value. Its size is checked where it is used.
struct alignas(8) JsonSlot {
  unsigned char bytes[16];
};
}  // namespace detail

class JsonValue {
 public:
  class ItemIterator;
  class MemberIterator;
  class ItemRange;
  class MemberRange;
  struct Member;

  // An absent value.
  JsonValue() = default;

  JsonType Type() const;
  bool IsAbsent() const { return !present_; }
  bool IsNull() const { return Type() == JsonType::Null; }
  bool IsBool() const { return Type() == JsonType::Bool; }
  bool IsInteger() const { return Type() == JsonType::Integer; }
  bool IsNumber() const;
  bool IsString() const { return Type() == JsonType::String; }
  bool IsArray() const { return Type() == JsonType::Array; }
  bool IsObject() const { return Type() == JsonType::Object; }

  // The member of that name (the first one when the object repeats a name); absent when there is
  // no such member or this value is not an object.
  JsonValue operator[](std::string_view name) const;
  // Array elements are reached with At(index); v[0] would otherwise read as a null name.
  template <typename T>
    requires std::is_integral_v<T>
  JsonValue operator[](T) const = delete;
  bool Has(std::string_view name) const { return !(*this)[name].IsAbsent(); }
  // The array element at `index`; absent when out of range or this value is not an array.
  JsonValue At(size_t index) const;
  // Elements of an array or members of an object; 0 for everything else.
  size_t Size() const;

  // The value itself when it has that type, otherwise `fallback`. AsInt accepts JSON integers
  // that fit in 64 signed bits; AsDouble accepts any number.
  std::string_view AsString(std::string_view fallback = {}) const;
  int64_t AsInt(int64_t fallback = 0) const;
  double AsDouble(double fallback = 0.0) const;
  bool AsBool(bool fallback = false) const;

  // The text form: a string unchanged; an integer in decimal digits; a float in the shortest
  // decimal form that reads back to the same number (8.5 -> "8.5", 8.0 -> "8"); a boolean as
  // "True" or "False"; null and absent as ""; an array or object as compact JSON text.
  std::string ToText() const;
  // The value as compact JSON text ("" when absent).
  std::string ToJson() const;

  // for (JsonValue item : value.Items())   -- empty unless this is an array
  ItemRange Items() const;
  // for (auto [name, value] : value.Members())   -- empty unless this is an object; in order
  MemberRange Members() const;

 private:
  friend class JsonDocument;
  friend class ItemIterator;
  friend class MemberIterator;
  detail::JsonSlot slot_{};
  bool present_ = false;
};

struct JsonValue::Member {
  std::string_view name;
  JsonValue value;
};

class JsonValue::ItemIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = JsonValue;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = JsonValue;

  ItemIterator() = default;
  JsonValue operator*() const;
  ItemIterator& operator++();
  ItemIterator operator++(int) {
    ItemIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const ItemIterator& other) const;

 private:
  friend class JsonValue;
  detail::JsonSlot slot_{};
  bool valid_ = false;
};

class JsonValue::MemberIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = Member;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = Member;

  MemberIterator() = default;
  Member operator*() const;
  MemberIterator& operator++();
  MemberIterator operator++(int) {
    MemberIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const MemberIterator& other) const;

 private:
  friend class JsonValue;
  detail::JsonSlot slot_{};
  bool valid_ = false;
};

class JsonValue::ItemRange {
 public:
  ItemIterator begin() const { return begin_; }
  ItemIterator end() const { return end_; }

 private:
  friend class JsonValue;
  ItemIterator begin_, end_;
};

class JsonValue::MemberRange {
 public:
  MemberIterator begin() const { return begin_; }
  MemberIterator end() const { return end_; }

 private:
  friend class JsonValue;
  MemberIterator begin_, end_;
};

}  // namespace mirel
