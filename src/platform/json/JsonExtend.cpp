/*
 * Turns JSON values into text or 32-bit integers and sets members on JSON being built. ToInt
 * settles the null-like cases itself and leaves the rest to ParseInt, which works on the value's
 * text form. Failures found here are raised as JsonError.
 */
#include "platform/json/JsonExtend.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace mirel {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

std::string JsonExtend::ToJsonString(const JsonValue& value) {
  if (value.IsAbsent()) throw JsonError("ToJsonString: the value is absent");
  return value.ToText();  // null gives ""
}

int JsonExtend::ToInt(const JsonValue& value) {
  if (value.IsAbsent()) throw JsonError("ToInt: the value is absent");
  if (value.IsNull()) return 0;
  std::string text = value.ToText();
  // Only exact matches count as 0: a text of one space goes on to ParseInt, which throws.
  if (text.empty() || text == "null" || text == "Null") return 0;
  return ParseInt(text);
}

int JsonExtend::ParseInt(std::string_view text) {
  // rest shrinks as parts are consumed, while text stays whole for the error messages.
  std::string_view rest = text;
  while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) throw JsonError("not a decimal integer: " + Quoted(text));
  // from_chars would stop quietly at the first non-digit, so "12x" or "+-5" is refused here first.
  for (char c : rest) {
    if (c < '0' || c > '9') throw JsonError("not a decimal integer: " + Quoted(text));
  }
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
  // The magnitude is read without its sign, and the negative side reaches one further:
  // "-2147483648" passes, "2147483648" throws.
  const uint64_t limit = negative ? uint64_t{1} << 31 : uint64_t{std::numeric_limits<int>::max()};
  if (ec != std::errc() || end != rest.data() + rest.size() || magnitude > limit) {
    throw JsonError("decimal integer out of 32-bit range: " + Quoted(text));
  }
  // Negated in 64 bits, because 2147483648 does not fit in an int until it is negative.
  return negative ? static_cast<int>(-static_cast<int64_t>(magnitude)) : static_cast<int>(magnitude);
}

void JsonExtend::SetMember(JsonWriter& json, std::string_view key, JsonWriter value) {
  if (!json.is_object() && !json.is_null()) {
    throw JsonError("AddArray: cannot set member \"" + std::string(key) + "\" on a JSON " +
                    json.type_name());
  }
  json[std::string(key)] = std::move(value);
}

}  // namespace mirel
