#pragma once
// Splits a launch command into argv the way a user writes it, with no shell involved: words are
// separated by blanks; "double" and 'single' quotes keep blanks inside a word; a backslash keeps
// the next character as it is (outside single quotes). Nothing is expanded: no variables, no
// globs, no pipes or redirections ('|', '>' and '$' are ordinary characters).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

struct SplitCommand {
  std::vector<std::string> argv;
  std::string error;  // why the text could not be split; empty when it could
  bool Ok() const { return error.empty(); }
};

SplitCommand SplitCommandLine(std::string_view text);

}  // namespace mirel
