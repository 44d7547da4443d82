#pragma once
// The `mirel` command line: reads --config first, applies the file over the defaults, then the
// other options over the file. --help prints the options and stops (exit 0); a bad option or a
// bad config value stops with one clear message (exit 2).

#include <string>
#include <vector>

#include "app/Settings.h"

namespace mirel {

enum class CommandAction { Run, Exit };

struct CommandOutcome {
  CommandAction action = CommandAction::Run;
  int exitCode = 0;
  std::string message;  // help text or the error, when exiting
  Settings settings;
};

class CommandLine {
 public:
  static CommandOutcome Parse(int argc, const char* const* argv);
  static CommandOutcome Parse(const std::vector<std::string>& args);  // args without the program name
};

}  // namespace mirel
