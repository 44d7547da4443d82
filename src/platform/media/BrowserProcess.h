#pragma once
// Debian's chromium-headless-shell as a child process, spoken to over its DevTools pipe
// (--remote-debugging-pipe): the browser reads commands on its fd 3 and writes replies and
// events on its fd 4, each message one JSON text ended by a NUL byte.
//
// Confinement. The browser runs with its own sandbox. When the portal runs as root it is started
// as an unprivileged user (a setting, "nobody" by default), since the sandbox cannot start as
// root; its profile is then handed to it through a mount namespace of its own when that user
// cannot reach the portal's (private) folders. Where the machine gives no user namespaces the
// sandbox cannot start at all: the browser then runs with --no-sandbox, Sandboxed() is false,
// and the caller must load nothing but pages it trusts (the web view loads only its web player's
// host). Each of the browser's processes has its writable memory capped (RLIMIT_DATA, a
// setting), so a page that allocates without end fails its allocations or loses its renderer
// instead of taking the machine's memory. The browser dies with the portal (a parent-death
// signal), pop-ups are refused (--block-new-web-contents), and it runs in a process group of
// its own, ended as a whole.
//
// Profiles. Each run has a fresh profile folder "run-XXXXXX" under the profile root, with a lock
// file "run-XXXXXX.lock" that the portal holds while the folder is in use. The folder is removed
// when the process ends; one left by a portal killed with -9 has a free lock and is removed by
// the next SweepStaleProfiles (every Start sweeps, and the portal sweeps as it starts).
//
// A reader thread waits on the pipe and queues each whole message; Poll() hands them over on
// the main thread. The destructor asks the browser to close, waits up to two seconds, then kills
// its process group.

#include <sys/types.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mirel {

struct BrowserLaunch {
  std::string program;  // the browser (FindBrowser)
  int width = 1920;     // its window
  int height = 1080;
  // Where the per-run profile folders are made; empty: "mirel-webview" in the system's
  // temporary folder.
  std::filesystem::path profileRoot;
  // The browser's user when the portal runs as root (ignored otherwise).
  std::string user = "nobody";
  // The cap of each browser process's writable memory, in MB; 0: none.
  int memoryMb = 1024;
  // False: behave as on a machine without user namespaces (the unsandboxed path, for tests).
  bool userNamespaces = true;
  // Extra switches (e.g. the host rules of an unsandboxed browser).
  std::vector<std::string> extraArgs;
};

class BrowserProcess {
 public:
  BrowserProcess() = default;
  ~BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;

  // The browser's program: `configured` when given, else chromium-headless-shell on the PATH or
  // in /usr/lib/chromium. Empty when there is none.
  static std::string FindBrowser(const std::string& configured = "");

  // Removes the profile folders under `root` whose lock is free (their portal has ended) and
  // returns how many went. Folders in use by a running portal are kept.
  static int SweepStaleProfiles(const std::filesystem::path& root);
  static std::filesystem::path DefaultProfileRoot();

  // Whether this machine lets `launch` start the browser with its sandbox (user namespaces
  // for the user it runs as). Asked once per Start in a short-lived child.
  static bool SandboxAvailable(const BrowserLaunch& launch);

  // Starts the browser; false with ErrorText() when it cannot be started.
  bool Start(const BrowserLaunch& launch);
  // The old form: the default launch of `program` with a window of `width` x `height`.
  bool Start(const std::string& program, int width, int height);

  bool Running() const { return pid_ > 0 && !ended_; }
  const std::string& ErrorText() const { return error_; }
  // After a successful Start: whether the browser runs with its sandbox.
  bool Sandboxed() const { return sandboxed_; }
  pid_t Pid() const { return pid_; }
  // This run's profile folder (as the portal sees it).
  const std::filesystem::path& ProfileFolder() const { return profile_; }

  // Sends one message (a JSON text); false when the pipe is closed.
  bool Send(const std::string& json);
  // The messages that arrived since the last call, oldest first. Also notices the browser's end.
  std::vector<std::string> Poll();
  // True once the browser has closed its pipe (ended or crashed).
  bool Ended() const { return ended_; }

 private:
  void ReadLoop(int fd);
  void Terminate();
  bool MakeProfile(const std::filesystem::path& root);
  void RemoveProfile();

  pid_t pid_ = 0;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  int lockFd_ = -1;
  std::filesystem::path profile_;
  std::filesystem::path lockFile_;
  bool sandboxed_ = false;
  std::string error_;
  std::thread reader_;
  std::mutex mutex_;
  std::deque<std::string> inbox_;
  bool readerEnded_ = false;  // guarded by mutex_
  bool ended_ = false;
  bool reaped_ = false;  // its exit status was collected
  std::atomic<bool> stop_{false};
};

}  // namespace mirel
