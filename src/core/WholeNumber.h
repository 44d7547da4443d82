#pragma once
// Reading a whole number from a line of a small configuration file: white space around it is
// allowed, then an optional sign and decimal digits; the value must fit in an int.

#include <optional>
#include <string_view>

namespace mirel {

std::optional<int> ParseWholeNumber(std::string_view text);

}  // namespace mirel
