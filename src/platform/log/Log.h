#pragma once
// Logging for the whole program: debug, info and error lines to the console and, once a data
// folder is known, to a file there. Tests install a capture sink to read what was logged.
//
//   Log::Info("loaded {} records", n);
//   Log::Error("layout {}: node {}: unknown field {}", file, path, field);

#include <fmt/format.h>

#include "platform/log/LogFileLimits.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

enum class LogLevel { Debug, Info, Warn, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects log lines in memory while it is installed (see Log::Capture).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // True when some captured line of the level (any level when omitted) contains `needle`.
  bool Contains(std::string_view needle) const;
  bool Contains(LogLevel level, std::string_view needle) const;
  size_t Count(LogLevel level) const;
  void Clear();

  void Add(LogLevel level, std::string text);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

class Log {
 public:
  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Writes one line: control characters escaped and the length capped (see LogEscape.h), for
  // every sink and capture alike.
  static void Write(LogLevel level, std::string text);

  // Also write every line to this file (appending, created 0600, rotated at the size cap of
  // `limits`); an empty path stops the file sink. False (and one logged error naming the file)
  // when the file cannot be opened; the console and captures go on as before.
  static bool SetFile(const std::string& path, LogFileLimits limits = {});
  // Lines below this level are dropped (the console and file sinks only; captures see all).
  static void SetLevel(LogLevel level);
  // Turns the console sink on or off (tests keep it on; it is the debug console).
  static void SetConsole(bool on);
};

}  // namespace mirel
