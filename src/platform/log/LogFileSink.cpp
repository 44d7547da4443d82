/*
 * Appends formatted log lines to a file and rotates it before a line would push it past the cap.
 * The size is read once at opening and then counted along with the writes; base_sink calls the
 * write and flush hooks under its mutex, so they need no lock.
 */
#include "platform/log/LogFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mirel {
namespace fs = std::filesystem;

LogFileSink::LogFileSink(fs::path path, LogFileLimits limits) : path_(std::move(path)), limits_(limits) {
  if (limits_.maxBytes < 1024) limits_.maxBytes = 1024;
  if (limits_.keptFiles < 0) limits_.keptFiles = 0;
  OpenFile();
}

LogFileSink::~LogFileSink() {
  if (file_) std::fclose(file_);
}

bool LogFileSink::OpenFile() {
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  struct stat st {};
  size_ = ::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  file_ = ::fdopen(fd, "a");
  if (!file_) {
    // The reason is saved before close, which may overwrite errno. Until fdopen succeeds, the
    // descriptor has to be closed by hand.
    error_ = std::strerror(errno);
    ::close(fd);
    return false;
  }
  return true;
}

void LogFileSink::Rotate() {
  std::fclose(file_);
  file_ = nullptr;
  auto numbered = [&](int n) { return fs::path(path_.string() + "." + std::to_string(n)); };
  std::error_code ec;
  if (limits_.keptFiles == 0) {
    fs::remove(path_, ec);
  } else {
    fs::remove(numbered(limits_.keptFiles), ec);
    // Runs from the highest number down so that no file is overwritten before it has moved: with 2
    // kept, .2 is removed, .1 becomes .2, then the current file becomes .1.
    for (int n = limits_.keptFiles - 1; n >= 1; --n) fs::rename(numbered(n), numbered(n + 1), ec);
    fs::rename(path_, numbered(1), ec);
  }
  OpenFile();
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& msg) {
  if (!file_) return;
  spdlog::memory_buf_t formatted;
  formatter_->format(msg, formatted);
  // With a cap of 1024 and 1000 bytes written, a 30-byte line rotates first and a 24-byte line
  // still fits. An empty file takes a line of any length, since rotating would gain nothing.
  if (size_ > 0 && size_ + formatted.size() > limits_.maxBytes) {
    Rotate();
    if (!file_) return;
  }
  std::fwrite(formatted.data(), 1, formatted.size(), file_);
  size_ += formatted.size();
}

void LogFileSink::flush_() {
  if (file_) std::fflush(file_);
}

}  // namespace mirel
