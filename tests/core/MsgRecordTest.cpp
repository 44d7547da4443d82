/*
 * Checks a counter of sent messages: a send raises it, a query or a receive takes one off, and at
 * zero both answer false and log an error.
 */
#include "core/MsgRecord.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace mirel {
namespace {

TEST(MsgRecord, TwoSendsGiveFalseThenTrueThenAnErrorAndFalse) {
  MsgRecord record;
  record.SendMsg();
  record.SendMsg();
  LogCapture log;
  EXPECT_FALSE(record.IsMsgOver());
  EXPECT_TRUE(record.IsMsgOver());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // The count went 2, 1, 0, and the query that reached zero answered true.
  EXPECT_FALSE(record.IsMsgOver());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "未有消息了!"));
  EXPECT_EQ(record.Count(), 0);
}

TEST(MsgRecord, ReceiveAtZeroLeavesTheCountAtZero) {
  MsgRecord record;
  LogCapture log;
  EXPECT_FALSE(record.ReceiveMsg());
  EXPECT_EQ(record.Count(), 0);
  record.SendMsg();
  EXPECT_TRUE(record.ReceiveMsg());
  EXPECT_EQ(record.Count(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace mirel
