/*
 * Turns system_clock times into text. The two local forms share one helper that splits a time into
 * calendar fields, while the Unix forms print the floored count directly.
 */
#include "platform/log/TimeText.h"

#include <fmt/format.h>

#include <ctime>

namespace mirel {
namespace {

std::tm Local(TimeText::TimePoint t) {
  // Floor to whole seconds so 09.999 shows as 09, and times before 1970 do not round up.
  auto seconds = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
  std::time_t tt = static_cast<std::time_t>(seconds);
  std::tm local{};
  // The reentrant form fills our own struct, so threads do not share localtime's static buffer.
  localtime_r(&tt, &local);
  return local;
}

}  // namespace

std::string TimeText::LocalDateTime(TimePoint t) {
  std::tm l = Local(t);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 2 print as 2024-03.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", l.tm_year + 1900, l.tm_mon + 1, l.tm_mday,
                     l.tm_hour, l.tm_min, l.tm_sec);
}

std::string TimeText::LocalHourMinute(TimePoint t) {
  std::tm l = Local(t);
  return fmt::format("{:02}:{:02}", l.tm_hour, l.tm_min);
}

std::string TimeText::UnixSeconds(TimePoint t) {
  return std::to_string(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
}

std::string TimeText::UnixMilliseconds(TimePoint t) {
  return std::to_string(std::chrono::floor<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

}  // namespace mirel
