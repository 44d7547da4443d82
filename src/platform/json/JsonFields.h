#pragma once
// The accessors with which decoders fill records from the members of a reply object. Each takes
// the object and a member name and raises JsonError, naming the member and what was wrong, when
// the member cannot give what the accessor promises.
//
//   Text         the member's text form; absent or null fails
//   SafeText     "" for null, otherwise the text form; absent fails
//   SafeInt      JsonExtend::ToInt of the member; absent fails
//   IntParse     the text form (as Text) parsed as a decimal integer
//   StrictInt    the member must be a JSON integer that fits in 32 bits
//   StrictString the member must be a JSON string
//   Flag         true when the text form (as Text) is "1"
//   SafeFlag     true when the safe text form is "1" (null gives false)

#include <string>
#include <string_view>

#include "platform/json/JsonError.h"
#include "platform/json/JsonValue.h"

namespace mirel {

class JsonFields {
 public:
  // The member itself; raises JsonError when it is absent (or `object` is not an object).
  static JsonValue Member(const JsonValue& object, std::string_view key);

  static std::string Text(const JsonValue& object, std::string_view key);
  static std::string SafeText(const JsonValue& object, std::string_view key);
  static int SafeInt(const JsonValue& object, std::string_view key);
  static int IntParse(const JsonValue& object, std::string_view key);
  static int StrictInt(const JsonValue& object, std::string_view key);
  static std::string StrictString(const JsonValue& object, std::string_view key);
  static bool Flag(const JsonValue& object, std::string_view key);
  static bool SafeFlag(const JsonValue& object, std::string_view key);
};

}  // namespace mirel
