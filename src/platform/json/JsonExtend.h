#pragma once
// The small accessors every reply decoder uses on JSON values, and the array helper used when
// building request bodies.
//
//   ToJsonString(value) -> ""  for a JSON null, otherwise the value's text form
//   ToInt(value)        -> 0   for a JSON null and for the texts "", "null" and "Null",
//                                otherwise the text form parsed as a decimal integer
//   AddArray(json, key, items)   json[key] = a new array of the items, in order
//
// ToJsonString and ToInt raise JsonError when the value is absent (a member the object lacks): a
// record that lacks a member its decoder reads fails as a whole. ToInt also raises JsonError when
// the text is not a decimal integer that fits in 32 bits.

#include <string>
#include <string_view>

#include "platform/json/JsonError.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"

namespace mirel {

class JsonExtend {
 public:
  static std::string ToJsonString(const JsonValue& value);
  static int ToInt(const JsonValue& value);

  // Sets json[key] to a new array holding every item in order; an empty range gives []. A key
  // already present is replaced where it stands. `json` must be an object (or null, which becomes
  // an object); anything else raises JsonError.
  template <typename Range>
  static void AddArray(JsonWriter& json, std::string_view key, const Range& items) {
    JsonWriter array = JsonWriter::array();
    for (const auto& item : items) array.push_back(item);
    SetMember(json, key, std::move(array));
  }

  // Parses a decimal integer the way the records expect: optional white space around it, an
  // optional leading '+' or '-', then digits only; the result must fit in 32 bits. Anything else
  // raises JsonError naming the text.
  static int ParseInt(std::string_view text);

 private:
  static void SetMember(JsonWriter& json, std::string_view key, JsonWriter value);
};

}  // namespace mirel
