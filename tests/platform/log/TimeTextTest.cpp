#include "platform/log/TimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace mirel {
using namespace std::chrono;

// Sets the process's time zone for one test and puts the old one back. POSIX zone texts need no
// zone database: "CST-8" is UTC+8 all year, the US Eastern rule switches at 2:00 local time.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

system_clock::time_point At(long long ms) { return system_clock::time_point(milliseconds(ms)); }

struct TimeCase {
  const char* zone;
  long long ms;  // since 1970 UTC
  const char* dateTime;
  const char* hourMinute;
  const char* seconds;
  const char* millis;
};

TEST(TimeText, FormatsFixedInstantsInFixedZones) {
  const TimeCase cases[] = {
      {"UTC0", 0, "1970-01-01 00:00:00", "00:00", "0", "0"},
      {"CST-8", 0, "1970-01-01 08:00:00", "08:00", "0", "0"},
      // 2024-02-29 15:59:59.999 UTC is the first minute of March 1st in UTC+8; no rounding up.
      {"CST-8", 1709222399999, "2024-02-29 23:59:59", "23:59", "1709222399", "1709222399999"},
      {"CST-8", 1709222400000, "2024-03-01 00:00:00", "00:00", "1709222400", "1709222400000"},
      // One minute either side of the spring-forward jump in New York (2024-03-10 07:00 UTC).
      {"EST5EDT,M3.2.0,M11.1.0", 1710053940000, "2024-03-10 01:59:00", "01:59", "1710053940", "1710053940000"},
      {"EST5EDT,M3.2.0,M11.1.0", 1710054060000, "2024-03-10 03:01:00", "03:01", "1710054060", "1710054060000"},
      // Before 1970: whole units are counted downwards.
      {"UTC0", -1500, "1969-12-31 23:59:58", "23:59", "-2", "-1500"},
      // Past 2038 on a 64-bit time.
      {"UTC0", 4102444800123, "2100-01-01 00:00:00", "00:00", "4102444800", "4102444800123"},
  };
  for (const auto& c : cases) {
    ZoneScope zone(c.zone);
    const auto t = At(c.ms);
    EXPECT_EQ(TimeText::LocalDateTime(t), c.dateTime) << c.zone << " " << c.ms;
    EXPECT_EQ(TimeText::LocalHourMinute(t), c.hourMinute) << c.zone << " " << c.ms;
    EXPECT_EQ(TimeText::UnixSeconds(t), c.seconds) << c.ms;
    EXPECT_EQ(TimeText::UnixMilliseconds(t), c.millis) << c.ms;
  }
}

TEST(TimeText, EpochTextsDoNotDependOnTheZone) {
  const auto t = At(1700000000456);
  std::string seconds[2], millis[2];
  const char* zones[2] = {"UTC0", "NZST-12"};
  for (int i = 0; i < 2; ++i) {
    ZoneScope zone(zones[i]);
    seconds[i] = TimeText::UnixSeconds(t);
    millis[i] = TimeText::UnixMilliseconds(t);
  }
  EXPECT_EQ(seconds[0], "1700000000");
  EXPECT_EQ(seconds[0], seconds[1]);
  EXPECT_EQ(millis[0], "1700000000456");
  EXPECT_EQ(millis[0], millis[1]);
}

}  // namespace mirel
