#pragma once
// Opens an address in the system browser by starting a program (default "xdg-open") with the
// address as its single argument. No shell is involved, so nothing in the address is interpreted;
// only well-formed http and https addresses are passed on at all.
//
// The program runs detached from the frame: Open returns once it has started. Finished programs
// are collected on the next Open and by Reap(); WaitAll() blocks until every started one ended
// (tests, shutdown).

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace mirel {

class BrowserLauncher {
 public:
  explicit BrowserLauncher(std::string program = "xdg-open");
  ~BrowserLauncher();
  BrowserLauncher(const BrowserLauncher&) = delete;
  BrowserLauncher& operator=(const BrowserLauncher&) = delete;

  // True when `url` is an address we hand to a browser: "http://" or "https://" (any case),
  // a host, and no spaces, control characters or other bytes outside printable ASCII.
  static bool IsOpenableUrl(std::string_view url);

  // Starts the program for `url`; false (and one logged error) when refused or it cannot start.
  bool Open(std::string_view url);

  // Collects finished programs without waiting. Returns how many are still running.
  size_t Reap();
  // Waits for every started program; returns the exit status of the last one (-1 when none).
  int WaitAll();

 private:
  std::string program_;
  std::vector<pid_t> running_;
};

}  // namespace mirel
