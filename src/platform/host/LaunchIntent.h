#pragma once
// A request to start another app, as the package manager hands it out: the package and the
// program with its arguments (argv[0] is the program; no shell ever reads it).

#include <string>
#include <vector>

namespace mirel {

struct LaunchIntent {
  std::string packageName;
  std::vector<std::string> argv;
};

}  // namespace mirel
