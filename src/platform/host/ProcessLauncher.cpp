#include "platform/host/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/log/Log.h"

extern char** environ;

namespace mirel {

ProcessLauncher::~ProcessLauncher() { Reap(); }

HostCallResult ProcessLauncher::Launch(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return HostCallResult::Failed("the launch request names no program");
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) return HostCallResult::Failed(fmt::format("cannot start {}: {}", argv.front(), std::strerror(rc)));
  children_.push_back(pid);
  Log::Info("desktop host: started {} (process {})", argv.front(), pid);
  return HostCallResult::Done();
}

size_t ProcessLauncher::Reap() {
  size_t reaped = 0;
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    const pid_t r = waitpid(children_[i], &status, WNOHANG);
    if (r == children_[i] || r < 0) {
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      ++reaped;
    } else {
      ++i;
    }
  }
  return reaped;
}

}  // namespace mirel
