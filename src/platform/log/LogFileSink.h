#pragma once
// The log file in the data folder: lines are appended to a file created private to the user
// (0600). When the file reaches its size cap it is rotated: "portal.log" becomes "portal.log.1",
// "portal.log.1" becomes "portal.log.2" and so on, the oldest beyond the kept count is removed,
// and a fresh "portal.log" starts. So the logs never take more than about cap × (kept + 1) bytes.

#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/log/LogFileLimits.h"

namespace mirel {

class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Opens (appending) or creates the file; Ok() tells whether that worked, Error() why not.
  LogFileSink(std::filesystem::path path, LogFileLimits limits);
  ~LogFileSink() override;

  bool Ok() const { return file_ != nullptr; }
  const std::string& Error() const { return error_; }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override;

 private:
  bool OpenFile();
  void Rotate();

  std::filesystem::path path_;
  LogFileLimits limits_;
  std::FILE* file_ = nullptr;
  size_t size_ = 0;
  std::string error_;
};

}  // namespace mirel
