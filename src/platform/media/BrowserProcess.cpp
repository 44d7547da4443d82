/*
 * Runs a headless browser as a child process and exchanges NUL-ended JSON messages with it over
 * two pipes. Start spawns the program and a reader thread that cuts the incoming bytes into
 * messages. Send writes on the caller's thread; Poll empties the queue that the reader fills under
 * the mutex, and turns the reader's end into the ended state that Send checks. Shutdown depends on
 * order: the process ends first, then the reader is joined, and only then are its descriptor and
 * the profile removed.
 */
#include "platform/media/BrowserProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/log/Log.h"

extern char** environ;

namespace mirel {
namespace {

bool Executable(const std::filesystem::path& path) {
  // access() also grants X_OK on folders that may be entered, so the regular-file test is needed
  // too.
  return !path.empty() && access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path);
}

}  // namespace

std::string BrowserProcess::FindBrowser(const std::string& configured) {
  // A configured path that cannot run gives an empty result; the search below is not used as a
  // fallback.
  if (!configured.empty()) return Executable(configured) ? configured : std::string();
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      const std::filesystem::path candidate =
          std::filesystem::path(list.substr(start, end - start)) / "chromium-headless-shell";
      // An empty entry, as in "/bin::/usr/bin", is skipped; it would otherwise name a file
      // relative to the current folder.
      if (end > start && Executable(candidate)) return candidate.string();
      start = end + 1;
    }
  }
  const std::filesystem::path debian = "/usr/lib/chromium/chromium-headless-shell";
  return Executable(debian) ? debian.string() : std::string();
}

bool BrowserProcess::Start(const std::string& program, int width, int height) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mirel-webview-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error_ = std::string("cannot make a profile folder: ") + std::strerror(errno);
    return false;
  }
  // Kept before the later steps can fail, so the destructor removes the folder even after a failed
  // start.
  profile_ = pattern;

  int commands[2];  // we write [1], the browser reads [0] as its fd 3
  int replies[2];   // the browser writes [1] as its fd 4, we read [0]
  if (pipe2(commands, O_CLOEXEC) != 0) {
    error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(replies, O_CLOEXEC) != 0) {
    error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(commands[0]);
    close(commands[1]);
    return false;
  }
  std::vector<std::string> args = {
      program,
      "--remote-debugging-pipe",
      "--user-data-dir=" + profile_.string(),
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-extensions",
      "--disable-breakpad",
      "--hide-scrollbars",
      "--autoplay-policy=no-user-gesture-required",
      "--window-size=" + std::to_string(width) + "," + std::to_string(height),
  };
  if (geteuid() == 0) args.push_back("--no-sandbox");  // the sandbox cannot start as root
  args.push_back("about:blank");
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copies, so exactly fds 3 and 4 reach the browser.
  posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
  posix_spawn_file_actions_adddup2(&actions, replies[1], 4);
  const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devnull >= 0) {
    posix_spawn_file_actions_adddup2(&actions, devnull, 0);
    posix_spawn_file_actions_adddup2(&actions, devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
  }
  // posix_spawn returns the error number itself, which is why strerror gets this result and not
  // errno.
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (devnull >= 0) close(devnull);
  // The browser's ends are closed here; holding the write end of the reply pipe would keep the
  // reader from ever seeing end of file.
  close(commands[0]);
  close(replies[1]);
  if (spawned != 0) {
    pid_ = 0;
    close(commands[1]);
    close(replies[0]);
    error_ = "cannot start " + program + ": " + std::strerror(spawned);
    return false;
  }
  toBrowser_ = commands[1];
  fromBrowser_ = replies[0];
  // A browser that ends must not end the portal with SIGPIPE on the next write.
  signal(SIGPIPE, SIG_IGN);
  reader_ = std::thread([this, fd = fromBrowser_] { ReadLoop(fd); });
  Log::Info("web view: started {} (pid {})", program, pid_);
  return true;
}

// Cuts the byte stream at each NUL. If one read brings message A, a NUL and half of B, A is queued
// and the half waits in pending for the next read.
void BrowserProcess::ReadLoop(int fd) {
  std::string pending;
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    // Woken every 100 ms to notice the end even if a child of the browser kept the pipe open.
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, 100);
    if (stop_.load()) break;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size_t from = 0;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] != '\0') continue;
      pending.append(buffer.data() + from, buffer.data() + i);
      std::lock_guard lock(mutex_);
      inbox_.push_back(std::move(pending));
      pending.clear();
      from = static_cast<size_t>(i) + 1;
    }
    pending.append(buffer.data() + from, buffer.data() + got);
  }
  std::lock_guard lock(mutex_);
  // Set after the last message is queued, so Poll cannot report the end and miss a message.
  readerEnded_ = true;
}

bool BrowserProcess::Send(const std::string& json) {
  if (toBrowser_ < 0 || ended_) return false;
  std::string message = json;
  message.push_back('\0');
  size_t sent = 0;
  // A pipe may take only part of a large message, so the loop carries on from the first unsent
  // byte.
  while (sent < message.size()) {
    const ssize_t n = write(toBrowser_, message.data() + sent, message.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::vector<std::string> BrowserProcess::Poll() {
  std::vector<std::string> out;
  std::lock_guard lock(mutex_);
  while (!inbox_.empty()) {
    out.push_back(std::move(inbox_.front()));
    inbox_.pop_front();
  }
  // The end is noted and logged once, and messages that came before it are still returned by this
  // call.
  if (readerEnded_ && !ended_) {
    ended_ = true;
    Log::Error("web view: the browser ended");
  }
  return out;
}

// Asks, waits, then forces. The stop flag is not yet set, so a running reader keeps emptying the
// reply pipe and a full pipe does not hold up the browser's closing.
void BrowserProcess::Terminate() {
  if (pid_ <= 0) return;
  if (toBrowser_ >= 0) {
    Send(R"({"id":999999,"method":"Browser.close"})");
    close(toBrowser_);
    toBrowser_ = -1;
  }
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  pid_t done = 0;
  // WNOHANG gives 0 while the child still runs; its pid means it is reaped, and -1 also leaves the
  // loop.
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
    usleep(10 * 1000);
  }
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = 0;
}

BrowserProcess::~BrowserProcess() {
  Terminate();
  stop_.store(true);
  if (reader_.joinable()) reader_.join();  // the pipe closed with the browser
  // Closed only after the join, so the reader never polls a closed or reused descriptor.
  if (fromBrowser_ >= 0) close(fromBrowser_);
  if (toBrowser_ >= 0) close(toBrowser_);
  std::error_code ignored;
  if (!profile_.empty()) std::filesystem::remove_all(profile_, ignored);
}

}  // namespace mirel
