/*
 * Spawns children in a session of their own with reset signals, and keeps each started pid in
 * children_ until a non-blocking waitpid takes it out. Launch adds pids and Reap removes them, so
 * Running() still counts an ended child until the next Reap.
 */
#include "platform/host/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>

#include "platform/log/Log.h"

extern char** environ;

namespace mirel {

ProcessLauncher::~ProcessLauncher() { Reap(); }

HostCallResult ProcessLauncher::Launch(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return HostCallResult::Failed("the launch request names no program");
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers alias argv's strings, which stay alive through the spawn call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // The signal mask and default set above take effect only with their flags named here.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &files, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns the error number itself, so rc goes to strerror, not errno.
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
    // A negative result means this pid cannot be waited for; it is dropped without an exit code.
    if (r == children_[i] || r < 0) {
      if (r == children_[i]) exitCodes_.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      ++reaped;
    } else {
      ++i;
    }
  }
  return reaped;
}

}  // namespace mirel
