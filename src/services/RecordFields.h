#pragma once
// Reading accessors the content records need beyond the shared ones of JsonFields. Like those,
// each takes the object and a member name and raises JsonError naming the member on failure.
//
//   FloatParse   the text form (as JsonFields::Text) parsed as a decimal number ("8.5", "7", "-1e2")
//   TextOrNull   the text form, or `whenNull` when the member is JSON null; absent fails

#include <string>
#include <string_view>

#include "platform/json/JsonFields.h"

namespace mirel {

class RecordFields {
 public:
  static float FloatParse(const JsonValue& object, std::string_view key);
  static std::string TextOrNull(const JsonValue& object, std::string_view key,
                                std::string_view whenNull);

  // The decimal number of a text: optional white space around it, an optional sign, digits with
  // an optional fraction and exponent. "nan", "inf", hexadecimal forms and numbers beyond the
  // range of a float are refused with JsonError naming the text.
  static float ParseFloat(std::string_view text);
};

}  // namespace mirel
