/*
 * Delivers each log message to in-memory captures, to stderr and, once a path is set, to a file.
 * One process-wide LogState holds the loggers, the registered captures, the level and the console
 * switch, and its mutex guards them all. Log::Write escapes the text, then passes it to the
 * captures and on to the loggers. A LogCapture is registered from construction to destruction and
 * guards its own lines with a second mutex, which Write takes while holding the shared one.
 */
#include "platform/log/Log.h"

#include "platform/log/LogEscape.h"
#include "platform/log/LogFileSink.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace mirel {
namespace {

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::vector<LogCapture*> captures;
  LogLevel level = LogLevel::Debug;
  bool consoleOn = true;
};

// Built once on first use and never deleted, so code that logs while other statics are being
// destroyed still finds a live LogState.
LogState& State() {
  static LogState* state = [] {
    auto* s = new LogState();
    s->console = spdlog::stderr_color_mt("mirel");
    s->console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // spdlog loggers start at info; without this, debug lines that pass the check in Write would
    // be dropped here.
    s->console->set_level(spdlog::level::debug);
    return s;
  }();
  return *state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

LogCapture::LogCapture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Write calls Add under this same mutex, so after the erase no thread can still be using this
  // capture.
  std::erase(s.captures, this);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(needle) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view needle) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(needle) != std::string::npos;
  });
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void LogCapture::Add(LogLevel level, std::string text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::move(text)});
}

void Log::Write(LogLevel level, std::string raw) {
  // One record per line, of a bounded length, whatever the logged values hold.
  const std::string text = EscapeLogText(raw);
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Captures come before the level check: with the level at Warn, a Debug line still reaches them
  // but neither logger.
  for (auto* c : s.captures) c->Add(level, text);
  if (level < s.level) return;
  if (s.consoleOn) s.console->log(ToSpd(level), text);
  if (s.file) s.file->log(ToSpd(level), text);
}

bool Log::SetFile(const std::string& path, LogFileLimits limits) {
  std::string error;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old file logger goes first, so an empty path just ends file logging, and a failed open
    // leaves no file logger rather than the previous one.
    if (s.file) {
      s.file->flush();
      s.file.reset();
    }
    if (path.empty()) return true;
    auto sink = std::make_shared<LogFileSink>(path, limits);
    if (sink->Ok()) {
      // Not registered with spdlog: the file logger is ours alone, and a second SetFile with the
      // same path must not collide with a registry entry.
      s.file = std::make_shared<spdlog::logger>("mirel-file", std::move(sink));
      s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
      s.file->set_level(spdlog::level::debug);
      // Flushes after every record, since debug is the lowest level ToSpd returns.
      s.file->flush_on(spdlog::level::debug);
      return true;
    }
    error = sink->Error();
  }
  // Logged after the lock is released: Write takes it again.
  Error("cannot open the log file {}: {}; logging to the console only", path, error);
  return false;
}

void Log::SetLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.level = level;
}

void Log::SetConsole(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleOn = on;
}

}  // namespace mirel
