#pragma once
// How large the log file may grow: one file up to `maxBytes`, then it is rotated, keeping
// `keptFiles` older files beside the current one.

#include <cstddef>

namespace mirel {

struct LogFileLimits {
  size_t maxBytes = 4 * 1024 * 1024;  // size of one file before it is rotated (at least 1 KB)
  int keptFiles = 2;                  // rotated files kept besides the current one
};

}  // namespace mirel
