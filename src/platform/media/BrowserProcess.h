#pragma once
// Debian's chromium-headless-shell as a child process, spoken to over its DevTools pipe
// (--remote-debugging-pipe): the browser reads commands on its fd 3 and writes replies and
// events on its fd 4, each message one JSON text ended by a NUL byte.
//
// The browser runs with a throw-away profile (a new folder, removed when the process ends),
// no first-run screens, no GPU, no background networking, component updates or sync, and with
// --no-sandbox only when the portal runs as root (the sandbox cannot start then). A reader thread
// waits on the pipe and queues each whole message; Poll() hands them over on the main thread.
// The destructor asks the browser to close, waits up to two seconds, then kills it.

#include <sys/types.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mirel {

class BrowserProcess {
 public:
  BrowserProcess() = default;
  ~BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;

  // The browser's program: `configured` when given, else chromium-headless-shell on the PATH or
  // in /usr/lib/chromium. Empty when there is none.
  static std::string FindBrowser(const std::string& configured = "");

  // Starts the browser with a window of `width` x `height`; false with ErrorText() when it
  // cannot be started.
  bool Start(const std::string& program, int width, int height);
  bool Running() const { return pid_ > 0 && !ended_; }
  const std::string& ErrorText() const { return error_; }

  // Sends one message (a JSON text); false when the pipe is closed.
  bool Send(const std::string& json);
  // The messages that arrived since the last call, oldest first. Also notices the browser's end.
  std::vector<std::string> Poll();
  // True once the browser has closed its pipe (ended or crashed).
  bool Ended() const { return ended_; }

 private:
  void ReadLoop(int fd);
  void Terminate();

  pid_t pid_ = 0;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  std::filesystem::path profile_;
  std::string error_;
  std::thread reader_;
  std::mutex mutex_;
  std::deque<std::string> inbox_;
  bool readerEnded_ = false;  // guarded by mutex_
  bool ended_ = false;
  std::atomic<bool> stop_{false};
};

}  // namespace mirel
