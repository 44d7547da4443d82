#pragma once
// Time as the texts the portal shows and sends: local "yyyy-MM-dd HH:mm:ss" (usage events),
// local "HH:mm" (the status bar clock), and whole seconds or milliseconds since
// 1970-01-01 00:00:00 UTC as decimal text. Local means the process's time zone (TZ).

#include <chrono>
#include <string>

namespace mirel {

class TimeText {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // "2024-03-05 07:08:09" in local time.
  static std::string LocalDateTime(TimePoint t);
  // "07:08" in local time.
  static std::string LocalHourMinute(TimePoint t);
  // Whole seconds since 1970 (rounded down, so a time before 1970 gives a negative number).
  static std::string UnixSeconds(TimePoint t);
  // Whole milliseconds since 1970, rounded down like UnixSeconds.
  static std::string UnixMilliseconds(TimePoint t);
};

}  // namespace mirel
