/*
 * Reads, writes, lists and creates files with POSIX calls and std::filesystem, and turns failed
 * operations into error values. Descriptors sit in a small owner that closes them on early
 * returns; the two writers take the descriptor back and close it themselves, because close can
 * still report a failed write. Both writers share one loop that completes short writes. The only
 * state kept between calls is the counter that tells temporary files apart.
 */
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace mirel {
namespace fs = std::filesystem;
namespace {

// Takes the error number as an argument so a caller can save errno before cleanup such as unlink
// overwrites it.
FileError Errno(std::string_view what, const fs::path& path, int err) {
  return FileError{fmt::format("{} {}: {}", what, path.string(), std::strerror(err))};
}

FileError Ec(std::string_view what, const fs::path& path, const std::error_code& ec) {
  return FileError{fmt::format("{} {}: {}", what, path.string(), ec.message())};
}

// Closes a descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  // Leaves -1 behind, so the destructor does not close the same number again after it may have
  // been reused for another file.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// A single write may accept fewer bytes than asked. Of 10 bytes with 4 accepted, the remaining 6
// go into the next round; a call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Flushes a folder's entry list so a rename inside it survives a power loss.
void SyncFolder(const fs::path& folder) {
  // A bare name such as "a.txt" has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileResult<std::string> Files::ReadFile(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return Errno("cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return Errno("cannot read", path, errno);
  // Opening a folder read-only succeeds on Linux, so it has to be recognised here.
  if (S_ISDIR(st.st_mode)) return FileError{fmt::format("cannot read {}: it is a folder", path.string())};
  std::string out;
  // The reported size is only a reservation. Reading goes on until end of file, so a file that
  // grows meanwhile, or reports size 0 as those in /proc do, is still read in full.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Errno("cannot read", path, errno);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

FileResult<std::string> Files::ReadText(const fs::path& path) {
  auto bytes = ReadFile(path);
  if (!bytes) return bytes;
  std::string text = std::move(bytes).Value();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

FileStatus Files::WriteFileAtomic(const fs::path& path, std::string_view bytes, FileAccess access) {
  if (path.filename().empty()) return FileError{fmt::format("cannot write {}: no file name", path.string())};
  static std::atomic<unsigned> counter{0};
  const fs::path folder = path.parent_path();
  // The process id separates processes and the counter separates calls within one:
  // "a.txt.tmp-812-0", then "a.txt.tmp-812-1". Extending the target's own path keeps both on one
  // file system, which rename needs.
  const fs::path temp = path.string() + fmt::format(".tmp-{}-{}", ::getpid(), counter++);
  const mode_t mode = access == FileAccess::Private ? 0600 : 0666;
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (fd.Get() < 0) return Errno("cannot write", path, errno);
  if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return Errno("cannot write", path, err);
  }
  // Closed before the rename, so an error reported only at close leaves the target untouched.
  if (::close(fd.Release()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return Errno("cannot write", path, err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return Errno("cannot replace", path, err);
  }
  SyncFolder(folder);
  return FileDone{};
}

FileStatus Files::AppendFile(const fs::path& path, std::string_view bytes, FileAccess access) {
  const mode_t mode = access == FileAccess::Private ? 0600 : 0666;
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, mode));
  if (fd.Get() < 0) return Errno("cannot append to", path, errno);
  struct stat st {};
  // The mode given to open applies only to a file it creates, so an existing one is tightened
  // here. Only the owner's bits stay: 0644 & 0700 gives 0600.
  if (access == FileAccess::Private && ::fstat(fd.Get(), &st) == 0 && (st.st_mode & 077) != 0) {
    ::fchmod(fd.Get(), st.st_mode & 0700);
  }
  if (!WriteAll(fd.Get(), bytes)) return Errno("cannot append to", path, errno);
  if (::close(fd.Release()) != 0) return Errno("cannot append to", path, errno);
  return FileDone{};
}

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Files::IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

FileStatus Files::CreateDirectories(const fs::path& path, FileAccess access) {
  if (path.empty()) return FileError{"cannot create a folder with an empty path"};
  if (IsDirectory(path)) return FileDone{};
  // Create one level at a time so each new level gets the requested mode regardless of umask.
  fs::path current;
  for (const auto& part : path) {
    current /= part;
    if (IsDirectory(current)) continue;
    if (::mkdir(current.c_str(), access == FileAccess::Private ? 0700 : 0777) != 0) {
      // Another process may create the folder between the test above and mkdir; that counts as
      // success.
      if (errno == EEXIST && IsDirectory(current)) continue;
      return Errno("cannot create folder", current, errno);
    }
    if (access == FileAccess::Private) ::chmod(current.c_str(), 0700);
  }
  return FileDone{};
}

FileStatus Files::Remove(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) return Ec("cannot remove", path, ec);
  return FileDone{};
}

FileResult<std::vector<DirectoryEntry>> Files::ListDirectory(const fs::path& path) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return Ec("cannot list", path, ec);
  std::vector<DirectoryEntry> entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return Ec("cannot list", path, ec);
    std::error_code sec;
    // Does not follow links, so a symbolic link is listed as Other with size 0, even when it
    // points to a regular file.
    auto status = it->symlink_status(sec);
    EntryKind kind = fs::is_regular_file(status)   ? EntryKind::File
                     : fs::is_directory(status)    ? EntryKind::Directory
                                                   : EntryKind::Other;
    uintmax_t size = kind == EntryKind::File ? it->file_size(sec) : 0;
    if (sec) size = 0;
    entries.push_back({it->path().filename().string(), kind, size});
  }
  // A failed increment makes the iterator equal to the end, which stops the loop before its own
  // check. Without this test a broken-off listing would pass as complete.
  if (ec) return Ec("cannot list", path, ec);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace mirel
