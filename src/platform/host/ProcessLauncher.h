#pragma once
// Starts programs for launch requests with posix_spawnp: the argv as given (the program is looked
// up on PATH), the portal's environment, never a shell. The app gets a session of its own (a
// Ctrl-C in the portal's terminal does not reach it), default signal handling, and none of the
// portal's open files beyond standard input, output and error (sockets, the preference store and
// the log stay ours). Children that have ended are reaped by Reap(), which the desktop host calls
// once per frame, and by the destructor (without waiting for children still running).

#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/host/HostCallResult.h"

namespace mirel {

class ProcessLauncher {
 public:
  ProcessLauncher() = default;
  ~ProcessLauncher();
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  HostCallResult Launch(const std::vector<std::string>& argv);
  // Collects children that have ended; returns how many.
  size_t Reap();
  size_t Running() const { return children_.size(); }
  // Exit codes of the children reaped so far, in the order reaped (-1: ended by a signal).
  const std::vector<int>& ExitCodes() const { return exitCodes_; }

 private:
  std::vector<pid_t> children_;
  std::vector<int> exitCodes_;
};

}  // namespace mirel
