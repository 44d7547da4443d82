/*
 * Checks that a LogCapture records formatted lines of three levels while it lives, and that a new
 * one starts empty.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace mirel {

TEST(LogCapture, SeesEveryLevelWhileInstalledAndNothingAfter) {
  std::vector<LogLine> seen;
  {
    LogCapture capture;
    Log::Debug("debug {}", 1);
    Log::Info("info {}", "two");
    Log::Error("error {}", 3.5);
    // Copied out so the lines can be checked after capture ends.
    seen = capture.Lines();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "error 3.5"));
    EXPECT_FALSE(capture.Contains(LogLevel::Debug, "error"));
    EXPECT_EQ(capture.Count(LogLevel::Info), 1u);
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].text, "info two");
  LogCapture later;
  EXPECT_TRUE(later.Lines().empty());
}

}  // namespace mirel
