/*
 * Starts a headless Chromium as a confined child, exchanges NUL-ended messages with it over two
 * pipes, and clears away the process and its profile afterwards. Start sweeps old profiles, makes
 * and locks a new one, probes for the sandbox and then forks; RunChild carries out a prepared
 * ChildPlan and reports a failure through a close-on-exec pipe. From then on ReadLoop fills inbox_
 * on its own thread while Poll empties it, with mutex_ between them. Poll is also where the
 * browser's end is noticed, so the owner has to keep calling it. Teardown ends the process, then
 * joins the reader, and removes the profile last.
 */
#include "platform/media/BrowserProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/log/Log.h"

extern char** environ;

namespace mirel {
namespace {

// X_OK is also granted on a folder that may be searched, hence the test for a regular file. Both
// checks follow symbolic links.
bool Executable(const std::filesystem::path& path) {
  return !path.empty() && access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path);
}

}  // namespace

std::string BrowserProcess::FindBrowser(const std::string& configured) {
  // A configured path that cannot be run gives an empty result; it does not fall through to the
  // PATH search, so a wrong setting cannot select another browser.
  if (!configured.empty()) return Executable(configured) ? configured : std::string();
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    size_t start = 0;
    // For "/a:/b" (size 5) start takes the values 0 and 3, then 6 ends the loop.
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      const std::filesystem::path candidate =
          std::filesystem::path(list.substr(start, end - start)) / "chromium-headless-shell";
      // An empty entry, which a shell reads as the current folder, is skipped.
      if (end > start && Executable(candidate)) return candidate.string();
      start = end + 1;
    }
  }
  const std::filesystem::path debian = "/usr/lib/chromium/chromium-headless-shell";
  return Executable(debian) ? debian.string() : std::string();
}

namespace {

struct Ids {
  uid_t uid = 0;
  gid_t gid = 0;
};

// An unknown name makes getpwnam_r return 0 with a null result, so both are tested. The entry's
// strings point into the local buffer; only the numeric ids are copied out.
bool LookUpUser(const std::string& name, Ids& ids) {
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  ids.uid = found->pw_uid;
  ids.gid = found->pw_gid;
  return true;
}

// Whether `uid` (with `gid` and no other group) can pass through every folder above `path`.
bool Reachable(const std::filesystem::path& path, Ids ids) {
  std::filesystem::path walked;
  // The last component is left out: for /a/b/run-x the folders tested are /, /a and /a/b.
  for (const auto& part : path.parent_path()) {
    walked /= part;
    struct stat info {};
    if (stat(walked.c_str(), &info) != 0) return false;
    // Just one class of bits counts, as in the kernel: an owner without the x bit is refused even
    // if others have it. A root-owned 0711 folder lets an unrelated user through, a 0700 one does
    // not, and Start then chooses the mount.
    const mode_t need = info.st_uid == ids.uid ? S_IXUSR : info.st_gid == ids.gid ? S_IXGRP : S_IXOTH;
    if ((info.st_mode & need) == 0) return false;
  }
  return true;
}

// What the child does between fork and exec, all prepared beforehand: only async-signal-safe
// calls happen in the child.
struct ChildPlan {
  // The pointers borrow strings and arrays owned by Start, which must stay unchanged until fork
  // has copied them.
  const char* program = nullptr;
  char** argv = nullptr;
  char** envp = nullptr;
  int commandsRead = -1;   // becomes fd 3
  int repliesWrite = -1;   // becomes fd 4
  int devnull = -1;        // fds 0, 1, 2
  int errorWrite = -1;     // close-on-exec: a failure before exec is written here
  rlim_t memoryBytes = 0;  // RLIMIT_DATA; 0: none
  const char* mountSource = nullptr;  // bind-mounted on /tmp in a mount namespace of its own
  bool drop = false;       // become ids.uid / ids.gid with no other group
  Ids ids;
  pid_t parent = 0;
  const char* workDir = nullptr;
  bool probeOnly = false;  // only try to make a user namespace, then exit 0 (made) or 1
};

// Travels to the parent as an int, where StepName turns it into words. A failed chdir is reported
// as kStepExec too.
enum ChildStep : int { kStepFds = 1, kStepLimit, kStepMount, kStepDrop, kStepParent, kStepExec };

// Small enough for one pipe write to be atomic, so the parent reads a whole record or none.
struct ChildFailure {
  int step = 0;
  int error = 0;
};

// errno is saved first, before another call can change it. _exit skips the exit handlers and stdio
// buffers the child inherited from the portal.
[[noreturn]] void ChildFail(const ChildPlan& plan, int step) {
  ChildFailure failure{step, errno};
  if (plan.errorWrite >= 0) {
    ssize_t ignored = write(plan.errorWrite, &failure, sizeof failure);
    (void)ignored;
  }
  _exit(127);
}

// Runs in the forked child and does not return. The order matters: mounting needs root and so
// precedes the change of user, while the parent-death signal and the namespace probe must follow
// it.
[[noreturn]] void RunChild(const ChildPlan& given) {
  ChildPlan plan = given;
  // The descriptors: 0-2 to /dev/null, the pipe ends to 3 and 4, the failure pipe kept above
  // them (moved out of their way first), everything else closed.
  plan.errorWrite = fcntl(given.errorWrite, F_DUPFD_CLOEXEC, 10);
  if (!plan.probeOnly) {
    // Numbers from 10 up cannot collide with the targets 0 to 4. Had the replies pipe been fd 3,
    // placing the commands pipe there would have closed it before it was copied.
    const int commands = fcntl(plan.commandsRead, F_DUPFD, 10);
    const int replies = fcntl(plan.repliesWrite, F_DUPFD, 10);
    const int nothing = fcntl(plan.devnull, F_DUPFD, 10);
    if (commands < 0 || replies < 0 || nothing < 0) ChildFail(plan, kStepFds);
    // dup2 leaves close-on-exec off on the new descriptor, so these five survive execve although
    // the pipes were opened with O_CLOEXEC.
    if (dup2(nothing, 0) < 0 || dup2(nothing, 1) < 0 || dup2(nothing, 2) < 0 || dup2(commands, 3) < 0 ||
        dup2(replies, 4) < 0)
      ChildFail(plan, kStepFds);
  }
  const int errorFd = plan.errorWrite;
  if (errorFd < 0) _exit(127);
  // Two ranges spare the failure pipe: with errorFd 12 they close 5 to 11 and then 13 upwards.
  close_range(5, static_cast<unsigned>(errorFd - 1), 0);
  close_range(static_cast<unsigned>(errorFd + 1), ~0u, 0);
  // What the portal set for itself is not the browser's: signals back to their defaults.
  sigset_t none;
  sigemptyset(&none);
  // The signal mask is inherited across both fork and execve, so a signal blocked in the portal
  // would stay blocked in the browser.
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  // An ignored signal also stays ignored across execve, and an earlier Start leaves SIGPIPE
  // ignored in the portal.
  sigaction(SIGPIPE, &standard, nullptr);
  // The group id becomes the child's own pid, which is what lets kill(-pid_) reach the helpers as
  // well.
  setpgid(0, 0);  // a group of its own, ended as a whole
  if (plan.memoryBytes > 0) {
    // Soft and hard limit are equal, so the browser cannot raise its cap once it is unprivileged.
    // Its child processes inherit the limit.
    const rlimit cap{plan.memoryBytes, plan.memoryBytes};
    if (setrlimit(RLIMIT_DATA, &cap) != 0) ChildFail(plan, kStepLimit);
  }
  if (plan.mountSource) {
    if (unshare(CLONE_NEWNS) != 0) ChildFail(plan, kStepMount);
    // Where / is a shared mount, the bind below would otherwise spread to the machine's own /tmp.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ChildFail(plan, kStepMount);
    if (mount(plan.mountSource, "/tmp", nullptr, MS_BIND, nullptr) != 0) ChildFail(plan, kStepMount);
  }
  // Groups go first, then the gid, then the uid, because without uid 0 the others could no longer
  // be changed. Setting real, effective and saved ids together leaves no way back to root.
  if (plan.drop) {
    // Raw calls: the child has one thread, and libc's set*id would signal threads it no longer has.
    if (syscall(SYS_setgroups, 0, nullptr) != 0 || syscall(SYS_setresgid, plan.ids.gid, plan.ids.gid, plan.ids.gid) != 0 ||
        syscall(SYS_setresuid, plan.ids.uid, plan.ids.uid, plan.ids.uid) != 0)
      ChildFail(plan, kStepDrop);
    if (getuid() != plan.ids.uid || geteuid() != plan.ids.uid) ChildFail(plan, kStepDrop);
  }
  // Set after the change of user (which clears it): the browser ends with the portal.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the portal ended before prctl took effect, no death signal would come; the child then
  // already has another parent, which this test catches.
  if (getppid() != plan.parent) ChildFail(plan, kStepParent);
  // Tried after the change of user, so the answer holds for the user the browser would run as.
  if (plan.probeOnly) _exit(unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
  if (plan.workDir && chdir(plan.workDir) != 0) ChildFail(plan, kStepExec);
  // Success closes the failure pipe, which the parent sees as end of file. Coming back from this
  // call means it failed.
  execve(plan.program, plan.argv, plan.envp);
  ChildFail(plan, kStepExec);
}

const char* StepName(int step) {
  switch (step) {
    case kStepFds: return "set up its pipes";
    case kStepLimit: return "cap its memory";
    case kStepMount: return "give it its profile in a mount namespace";
    case kStepDrop: return "become its user";
    case kStepParent: return "stay with the portal";
    default: return "start";
  }
}

// The result points into `strings`, so that vector must outlive it and not be changed meanwhile.
// execve needs the closing null.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Limits the message to once per portal process, though every Start that gets that far probes
// again.
std::once_flag unsandboxedLogged;

}  // namespace

std::filesystem::path BrowserProcess::DefaultProfileRoot() {
  std::error_code ignored;
  return std::filesystem::temp_directory_path(ignored) / "mirel-webview";
}

int BrowserProcess::SweepStaleProfiles(const std::filesystem::path& root) {
  int removed = 0;
  std::error_code error;
  std::filesystem::directory_iterator it(root, error);
  if (error) return 0;
  // Names are gathered before anything is deleted, so the removals cannot disturb the directory
  // iterator.
  std::vector<std::filesystem::path> entries;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    entries.push_back(it->path());
  }
  for (const auto& entry : entries) {
    const std::string name = entry.filename().string();
    if (name.rfind("run-", 0) != 0) continue;
    const bool isLock = name.size() > 5 && name.ends_with(".lock");
    // ".lock" has five characters: "run-abc123.lock" belongs to the folder "run-abc123". A folder
    // and its lock can each lead to the other this way.
    const std::filesystem::path folder = isLock ? root / name.substr(0, name.size() - 5) : entry;
    const std::filesystem::path lock = isLock ? entry : root / (name + ".lock");
    // symlink_status does not follow links, so a link named "run-..." is not taken for a profile
    // folder.
    if (!isLock && !std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) continue;
    if (isLock && std::filesystem::exists(std::filesystem::symlink_status(folder, error))) continue;  // with its folder
    // A folder whose lock file is gone gives fd -1 here and is treated as stale.
    const int fd = open(lock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);  // in use by a running portal
      continue;
    }
    if (!isLock) {
      std::filesystem::remove_all(folder, error);
      if (!error) ++removed;
    }
    // Unlinked while the lock is still held. A MakeProfile that already opened this file either
    // fails to lock it or finds its link count at 0, and tries another name.
    unlink(lock.c_str());
    if (fd >= 0) close(fd);
  }
  if (removed > 0) Log::Info("web view: removed {} profile folder(s) left by an earlier run in {}", removed, root.string());
  return removed;
}

// Sets lockFd_, lockFile_ and profile_ together, and only on success; after a failure there is
// nothing for RemoveProfile to undo.
bool BrowserProcess::MakeProfile(const std::filesystem::path& root) {
  std::error_code error;
  std::filesystem::create_directories(root, error);
  if (error) {
    error_ = "cannot make the profile folder " + root.string() + ": " + error.message();
    return false;
  }
  // Private to the portal; a root portal's fall-back folder in the temporary folder lets its
  // browser's user pass through (not list) it to the browser's own folder.
  const bool passable = geteuid() == 0 && root == DefaultProfileRoot();
  // Applied on every run, since a folder that already exists keeps its old mode and a new one
  // depends on the umask.
  chmod(root.c_str(), passable ? 0711 : 0700);
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string pattern = (root / "run-XXXXXX.lock").string();
    // The 5 is the length of the ".lock" suffix after the six X's. The call writes the chosen name
    // into `pattern`, from which the folder name is cut below.
    const int fd = mkostemps(pattern.data(), 5, O_CLOEXEC);
    if (fd < 0) {
      error_ = std::string("cannot make a profile lock: ") + std::strerror(errno);
      return false;
    }
    struct stat info {};
    // Locked at once, and still there: a sweep between the two calls took an unlocked file.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &info) != 0 || info.st_nlink == 0) {
      // No unlink here: a sweep that holds or took the file removes it itself.
      close(fd);
      continue;
    }
    const std::filesystem::path folder = pattern.substr(0, pattern.size() - 5);
    // Made only once the lock is held, so a sweep cannot find the new folder with a free lock.
    // mkdir also fails on an existing name instead of adopting it.
    if (mkdir(folder.c_str(), 0700) != 0) {
      unlink(pattern.c_str());
      close(fd);
      continue;
    }
    lockFd_ = fd;
    lockFile_ = pattern;
    profile_ = folder;
    return true;
  }
  error_ = "cannot make a profile folder in " + root.string();
  return false;
}

// The lock is released last, so another portal's sweep leaves the folder alone during removal.
// Cleared members turn a second call into a no-op, as when the destructor follows a failed Start.
void BrowserProcess::RemoveProfile() {
  std::error_code ignored;
  if (!profile_.empty()) std::filesystem::remove_all(profile_, ignored);
  if (!lockFile_.empty()) unlink(lockFile_.c_str());
  if (lockFd_ >= 0) close(lockFd_);
  lockFd_ = -1;
  profile_.clear();
  lockFile_.clear();
}

// Finds out by trying, in a child, because unshare(CLONE_NEWUSER) is refused in a process with
// several threads and would change the portal itself.
bool BrowserProcess::SandboxAvailable(const BrowserLaunch& launch) {
  if (!launch.userNamespaces) return false;
  ChildPlan plan;
  plan.probeOnly = true;
  plan.parent = getpid();
  // Root may be allowed a user namespace where an ordinary user is not, so the probe takes on the
  // browser's user first.
  if (geteuid() == 0) {
    if (!LookUpUser(launch.user, plan.ids)) return false;
    plan.drop = true;
  }
  // The parent reads nothing from this pipe, but RunChild gives up with 127 when it has no failure
  // descriptor.
  int failure[2];
  if (pipe2(failure, O_CLOEXEC) != 0) return false;
  plan.errorWrite = failure[1];
  const pid_t child = fork();
  if (child == 0) RunChild(plan);
  close(failure[1]);
  close(failure[0]);
  if (child < 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool BrowserProcess::Start(const std::string& program, int width, int height) {
  BrowserLaunch launch;
  launch.program = program;
  launch.width = width;
  launch.height = height;
  return Start(launch);
}

// Meant for one successful call per object: reader_ is assigned at the end, and assigning to a
// std::thread that is still joinable terminates the program.
bool BrowserProcess::Start(const BrowserLaunch& launch) {
  const std::filesystem::path root = launch.profileRoot.empty() ? DefaultProfileRoot() : launch.profileRoot;
  SweepStaleProfiles(root);
  if (!MakeProfile(root)) return false;

  const bool asRoot = geteuid() == 0;
  Ids ids;
  if (asRoot) {
    if (launch.user.empty() || !LookUpUser(launch.user, ids) || ids.uid == 0) {
      error_ = "the portal runs as root and the browser's user \"" + launch.user +
               "\" is not an unprivileged user of this machine (the web view's user setting names it)";
      RemoveProfile();
      return false;
    }
    // The folder has mode 0700, so the browser can write to it only as its owner.
    if (chown(profile_.c_str(), ids.uid, ids.gid) != 0) {
      error_ = "cannot give the profile folder to " + launch.user + ": " + std::strerror(errno);
      RemoveProfile();
      return false;
    }
  }
  // A user who cannot reach the portal's private folder sees its profile on /tmp instead.
  const bool mountProfile = asRoot && !Reachable(profile_, ids);
  sandboxed_ = SandboxAvailable(launch);
  if (!sandboxed_) {
    std::call_once(unsandboxedLogged, [] {
      Log::Error(
          "web view: this machine gives no user namespaces, so the browser cannot use its sandbox; "
          "it runs without it and loads nothing but the web player's own pages");
    });
  }
  // The profile's path as the browser sees it, for its arguments and environment. The portal keeps
  // using profile_.
  const std::string visible = mountProfile ? std::string("/tmp") : profile_.string();

  int commands[2];  // we write [1], the browser reads [0] as its fd 3
  int replies[2];   // the browser writes [1] as its fd 4, we read [0]
  int failure[2];   // a failure before exec
  if (pipe2(commands, O_CLOEXEC) != 0) {
    error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
    RemoveProfile();
    return false;
  }
  if (pipe2(replies, O_CLOEXEC) != 0 || pipe2(failure, O_CLOEXEC) != 0) {
    error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(commands[0]);
    close(commands[1]);
    RemoveProfile();
    return false;
  }
  std::vector<std::string> args = {
      launch.program,
      "--remote-debugging-pipe",
      "--user-data-dir=" + visible,
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-extensions",
      "--disable-breakpad",
      "--hide-scrollbars",
      "--block-new-web-contents",
      "--autoplay-policy=no-user-gesture-required",
      "--window-size=" + std::to_string(launch.width) + "," + std::to_string(launch.height),
  };
  if (!sandboxed_) args.push_back("--no-sandbox");
  for (const std::string& extra : launch.extraArgs) args.push_back(extra);
  args.push_back("about:blank");
  std::vector<std::string> env;
  // The old values are dropped, not just followed by new ones: with two HOME entries getenv would
  // normally find the first, the portal's.
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("HOME=") || entry.starts_with("TMPDIR=") || entry.starts_with("XDG_CONFIG_HOME=") ||
        entry.starts_with("XDG_CACHE_HOME=") || entry.starts_with("XDG_DATA_HOME="))
      continue;
    env.emplace_back(entry);
  }
  // Everything the browser writes lands in its profile.
  env.push_back("HOME=" + visible);
  env.push_back("TMPDIR=" + visible);
  env.push_back("XDG_CONFIG_HOME=" + visible + "/.config");
  env.push_back("XDG_CACHE_HOME=" + visible + "/.cache");
  env.push_back("XDG_DATA_HOME=" + visible + "/.local");
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const std::string source = profile_.string();

  ChildPlan plan;
  plan.program = launch.program.c_str();
  plan.argv = argv.data();
  plan.envp = envp.data();
  plan.commandsRead = commands[0];
  plan.repliesWrite = replies[1];
  plan.devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
  plan.errorWrite = failure[1];
  plan.memoryBytes = launch.memoryMb > 0 ? static_cast<rlim_t>(launch.memoryMb) * 1024 * 1024 : 0;
  plan.mountSource = mountProfile ? source.c_str() : nullptr;
  plan.drop = asRoot;
  plan.ids = ids;
  plan.parent = getpid();
  plan.workDir = visible.c_str();

  const pid_t child = plan.devnull >= 0 ? fork() : -1;
  if (child == 0) RunChild(plan);
  // Saved before the close calls below can overwrite errno. It holds the error of open when
  // /dev/null could not be opened and no fork took place.
  const int forkError = errno;
  if (plan.devnull >= 0) close(plan.devnull);
  // The parent must give up its copies of the child's ends. With failure[1] open the read below
  // would not end, and with replies[1] open ReadLoop would not see end of file.
  close(commands[0]);
  close(replies[1]);
  close(failure[1]);
  ChildFailure failed;
  ssize_t got = 0;
  if (child > 0) {
    // Blocks until the child either reports a ChildFailure (got > 0) or closes the pipe by a
    // successful exec (got 0).
    while ((got = read(failure[0], &failed, sizeof failed)) < 0 && errno == EINTR) {
    }
  }
  close(failure[0]);
  if (child < 0 || got > 0) {
    if (child > 0) {
      int status = 0;
      waitpid(child, &status, 0);
      error_ = "cannot " + std::string(StepName(failed.step)) + " for " + launch.program + ": " +
               std::strerror(failed.error);
    } else {
      error_ = "cannot start " + launch.program + ": " + std::strerror(forkError);
    }
    close(commands[1]);
    close(replies[0]);
    RemoveProfile();
    // Recurses at most once, because the retry's root is the default one and this condition is
    // then false.
    if (child > 0 && failed.step == kStepMount && root != DefaultProfileRoot()) {
      // No mount namespace here: the profile goes to the temporary folder, where the
      // browser's user can reach it.
      Log::Error("web view: {}; the profile goes to {} instead", error_, DefaultProfileRoot().string());
      BrowserLaunch fallback = launch;
      fallback.profileRoot = DefaultProfileRoot();
      error_.clear();
      return Start(fallback);
    }
    return false;
  }
  pid_ = child;
  toBrowser_ = commands[1];
  fromBrowser_ = replies[0];
  // A browser that ends must not end the portal with SIGPIPE on the next write.
  signal(SIGPIPE, SIG_IGN);
  reader_ = std::thread([this, fd = fromBrowser_] { ReadLoop(fd); });
  Log::Info("web view: started {} (pid {}{}{}, memory cap {} MB, profile {})", launch.program, pid_,
            asRoot ? ", as " + launch.user : std::string(), sandboxed_ ? ", sandboxed" : ", without its sandbox",
            launch.memoryMb, profile_.string());
  return true;
}

void BrowserProcess::ReadLoop(int fd) {
  std::string pending;
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    // Woken every 100 ms to notice the end even if a child of the browser kept the pipe open.
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, 100);
    // Tested after each wait, so the destructor's join is held up by about 100 ms when the pipe
    // stays silent.
    if (stop_.load()) break;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Messages need not match reads. If one read brings {"id":1}, a NUL and {"i, the NUL at index
    // 8 completes the first message, from becomes 9, and the rest stays in pending until the next
    // read finishes it.
    size_t from = 0;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] != '\0') continue;
      pending.append(buffer.data() + from, buffer.data() + i);
      std::lock_guard lock(mutex_);
      inbox_.push_back(std::move(pending));
      // A moved-from string has an unspecified value, so it is emptied explicitly.
      pending.clear();
      from = static_cast<size_t>(i) + 1;
    }
    pending.append(buffer.data() + from, buffer.data() + got);
  }
  std::lock_guard lock(mutex_);
  readerEnded_ = true;
}

// Blocks while the pipe is full and loops over partial writes. It takes no lock, so calls must not
// overlap or their messages would mix. With SIGPIPE ignored, a closed pipe shows up as a failed
// write.
bool BrowserProcess::Send(const std::string& json) {
  if (toBrowser_ < 0 || ended_) return false;
  std::string message = json;
  message.push_back('\0');
  size_t sent = 0;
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
  // The browser's end shows as its pipe closing, or as the process gone while a helper of it
  // still holds the pipe.
  int status = 0;
  // Collecting the status frees the pid, so reaped_ keeps it from being waited for again here or
  // in Terminate.
  const bool exited = !ended_ && !reaped_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_;
  if (exited) reaped_ = true;
  // Runs once, as ended_ stays true. Messages drained above are still returned by the call that
  // notices the end.
  if ((readerEnded_ || exited) && !ended_) {
    ended_ = true;
    if (pid_ > 0) kill(-pid_, SIGKILL);  // what is left of its group
    if (exited && WIFSIGNALED(status)) {
      Log::Error("web view: the browser ended by signal {}", WTERMSIG(status));
    } else {
      Log::Error("web view: the browser ended");
    }
  }
  return out;
}

void BrowserProcess::Terminate() {
  if (pid_ <= 0) return;
  // The browser itself was already collected by Poll; only helpers in its group can remain.
  if (reaped_) {
    kill(-pid_, SIGKILL);
    pid_ = 0;
    return;
  }
  if (toBrowser_ >= 0) {
    // The result is ignored, since closing the pipe and the deadline below follow either way.
    Send(R"({"id":999999,"method":"Browser.close"})");
    close(toBrowser_);
    toBrowser_ = -1;
  }
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  pid_t done = 0;
  // Checks every 10 ms for up to two seconds, and collects the exit status as soon as there is
  // one.
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
    usleep(10 * 1000);
  }
  // Its group goes too: helpers that outlived the browser must not hold the profile.
  kill(-pid_, SIGKILL);
  // Still running at the deadline. SIGKILL cannot be caught, so the blocking wait that follows
  // collects the browser and leaves no zombie.
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = 0;
}

// The reader is joined before fromBrowser_ is closed, otherwise it could poll a descriptor number
// that has been reused. The profile goes last, when the browser no longer writes to it.
BrowserProcess::~BrowserProcess() {
  Terminate();
  stop_.store(true);
  if (reader_.joinable()) reader_.join();  // the pipe closed with the browser
  if (fromBrowser_ >= 0) close(fromBrowser_);
  if (toBrowser_ >= 0) close(toBrowser_);
  RemoveProfile();
}

}  // namespace mirel
