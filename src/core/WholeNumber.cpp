/*
 * Trims the blanks, lets std::from_chars read the rest and accepts only a full match, so "12a" and
 * a number too large for int both give nullopt.
 */
#include "core/WholeNumber.h"

#include <charconv>

namespace mirel {

std::optional<int> ParseWholeNumber(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlank) - first + 1);
  // from_chars takes a minus but no plus, so one plus is dropped here; without the second check
  // "+-5" would read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace mirel
