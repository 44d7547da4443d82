#include "services/RecordFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mirel {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Shown(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return "\"" + shown + "\"";
}

// True when `text` is exactly [sign] digits [. digits] [e [sign] digits], with at least one digit
// in the mantissa.
bool IsDecimal(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

// A decimal text whose magnitude is below one: a negative exponent, or no digit other than 0
// before the point.
bool Underflows(std::string_view text) {
  size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-') return true;
  std::string_view whole = text.substr(0, std::min(text.find('.'), e));
  return whole.find_first_of("123456789") == std::string_view::npos;
}

}  // namespace

float RecordFields::ParseFloat(std::string_view text) {
  std::string_view rest = text;
  while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
  if (!IsDecimal(rest)) throw JsonError("not a decimal number: " + Shown(text));
  // from_chars reads the C form whatever the process locale says.
  const char* begin = rest.data();
  if (rest.front() == '+') ++begin;  // from_chars takes no plus sign
  float value = 0.0f;
  auto [end, ec] = std::from_chars(begin, rest.data() + rest.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too small for a float reads as zero, too large is refused.
    if (Underflows(rest)) return 0.0f;
    throw JsonError("decimal number out of range: " + Shown(text));
  }
  if (ec != std::errc() || end != rest.data() + rest.size() || !std::isfinite(value)) {
    throw JsonError("not a decimal number: " + Shown(text));
  }
  return value;
}

float RecordFields::FloatParse(const JsonValue& object, std::string_view key) {
  std::string text = JsonFields::Text(object, key);
  try {
    return ParseFloat(text);
  } catch (const JsonError& error) {
    throw JsonError("member \"" + std::string(key) + "\": " + error.what());
  }
}

std::string RecordFields::TextOrNull(const JsonValue& object, std::string_view key,
                                     std::string_view whenNull) {
  JsonValue value = JsonFields::Member(object, key);
  if (value.IsNull()) return std::string(whenNull);
  return value.ToText();
}

}  // namespace mirel
