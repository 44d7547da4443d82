/*
 * Starts an external program for a web address and keeps track of the child processes. Open first
 * collects finished children, then checks the address, spawns the program and records its pid in
 * running_. Reap and WaitAll take pids off that list once waitpid has dealt with them; until a
 * finished child is collected it stays behind as a zombie.
 */
#include "platform/device/BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"

extern char** environ;

namespace mirel {
namespace {

// The prefix must be given in lower case, since only the text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The address shown in a log line: cut, and without its query (it may carry a token).
std::string ForLog(std::string_view url) {
  std::string_view shown = url.substr(0, url.find_first_of("?#"));
  std::string out;
  // Control characters such as a newline would break up the log line.
  for (char c : shown.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
  return out;
}

}  // namespace

BrowserLauncher::BrowserLauncher(std::string program) : program_(std::move(program)) {}

// Does not wait: programs still running carry on after the launcher is gone.
BrowserLauncher::~BrowserLauncher() { Reap(); }

bool BrowserLauncher::IsOpenableUrl(std::string_view url) {
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else {
    return false;
  }
  if (url.size() > 8192) return false;
  bool printable = std::all_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F;
  });
  if (!printable) return false;
  // A host must follow: not empty, not starting with a path, query or fragment.
  return hostStart < url.size() && std::string_view("/?#@:").find(url[hostStart]) == std::string_view::npos;
}

bool BrowserLauncher::Open(std::string_view url) {
  Reap();
  if (!IsOpenableUrl(url)) {
    Log::Error("not opening \"{}\" in the browser: only http and https addresses are opened", ForLog(url));
    return false;
  }
  // The spawn call needs a null-terminated, writable string, which a string_view does not provide.
  std::string address(url);
  std::vector<char*> argv = {program_.data(), address.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so rc is used rather than errno.
    Log::Error("cannot open {} in the browser: starting {} failed: {}", ForLog(url), program_,
               std::strerror(rc));
    return false;
  }
  running_.push_back(pid);
  Log::Info("opening {} in the browser", ForLog(url));
  return true;
}

size_t BrowserLauncher::Reap() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // waitpid gives 0 while the child runs, which keeps it listed. ECHILD means there is no such
    // child left to collect, so the pid is dropped too.
    return r == pid || (r < 0 && errno == ECHILD);
  });
  return running_.size();
}

int BrowserLauncher::WaitAll() {
  int last = -1;
  for (pid_t pid : running_) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // The result follows start order, not finishing order. Death by a signal is reported as 128
    // plus its number, so SIGTERM (15) gives 143. Children already collected by Reap do not count.
    if (r == pid) last = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  running_.clear();
  return last;
}

}  // namespace mirel
