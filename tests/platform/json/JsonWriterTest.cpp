/*
 * Checks that JsonWriter bodies turn into compact text that JsonDocument can read back. Members
 * keep the order in which they were first set, and the expected texts are compared byte for byte,
 * so order and spacing matter. The last tests run the round trip in both directions, ToWriter
 * copying a read value into a writer.
 */
#include "platform/json/JsonWriter.h"

#include <gtest/gtest.h>

#include "platform/json/JsonDocument.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

TEST(JsonWriterTest, WritesCompactTextWithMembersInTheOrderTheyWereSet) {
  JsonWriter body;
  // Setting a nested key creates the "condition" object on the way; the second line adds to that
  // same object.
  body["condition"]["categoryId"] = "12";
  body["condition"]["amountOfPlay"] = "1";
  body["pageNo"] = 1;
  body["pageSize"] = 30;
  body["asc"] = false;
  body["extra"] = nullptr;
  EXPECT_EQ(ToCompactString(body),
            R"({"condition":{"categoryId":"12","amountOfPlay":"1"},"pageNo":1,"pageSize":30,)"
            R"("asc":false,"extra":null})");
}

TEST(JsonWriterTest, AConditionWithAnEmptyNameAndValueIsWrittenAsIs) {
  JsonWriter body;
  body["condition"][""] = "";
  body["pageNo"] = 1;
  EXPECT_EQ(ToCompactString(body), R"({"condition":{"":""},"pageNo":1})");
}

TEST(JsonWriterTest, WritesNonAsciiTextAsUtf8AndEscapesOnlyWhatJsonRequires) {
  JsonWriter body;
  body["name"] = "周杰伦 ℃";
  body["quote"] = "a\"b\\c\n\t\x01";
  EXPECT_EQ(ToCompactString(body), "{\"name\":\"周杰伦 ℃\",\"quote\":\"a\\\"b\\\\c\\n\\t\\u0001\"}");
}

TEST(JsonWriterTest, ReplacesBytesThatAreNotUtf8AndLogsTheFault) {
  LogCapture log;
  JsonWriter body;
  // FF can't occur in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, so the output remains
  // valid JSON, and the fault is logged instead of thrown.
  body["name"] = std::string("ok\xFF");
  std::string text = ToCompactString(body);
  EXPECT_EQ(text, "{\"name\":\"ok\xEF\xBF\xBD\"}");
  EXPECT_TRUE(JsonDocument::Parse(text).Ok());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not UTF-8"));
}

TEST(JsonWriterTest, WritesNumbersSoTheReaderGetsTheSameValuesBack) {
  // 2147483648 is one more than a 32-bit int holds. 8.0 must be written so that it reads back as a
  // Float, not as the integer 8.
  JsonWriter body = JsonWriter::array({0, -7, 2147483648LL, 0.1, 1e21, 8.0});
  std::string text = ToCompactString(body);
  JsonDocument doc = JsonDocument::Parse(text);
  ASSERT_TRUE(doc.Ok()) << text;
  EXPECT_EQ(doc.Root().At(2).AsInt(), 2147483648LL);
  EXPECT_DOUBLE_EQ(doc.Root().At(3).AsDouble(), 0.1);
  EXPECT_DOUBLE_EQ(doc.Root().At(4).AsDouble(), 1e21);
  EXPECT_EQ(doc.Root().At(5).Type(), JsonType::Float);
}

TEST(JsonWriterTest, AReadValueCopiedIntoAWriterKeepsEveryTypeAndTheMemberOrder) {
  // The inputs are already compact, which is why the output can be compared with them directly.
  // They include both ends of the signed 64-bit range and 2^64 - 1, which would lose digits as
  // doubles.
  const char* cases[] = {
      R"({"b":1,"a":[true,false,null,-3,18446744073709551615,2.5,"文字"],"c":{"z":{},"y":[]}})",
      "9223372036854775807", "-9223372036854775808", R"("")", "null",
  };
  for (const char* text : cases) {
    const JsonDocument doc = JsonDocument::Parse(text);
    ASSERT_TRUE(doc.Ok()) << text;
    EXPECT_EQ(ToCompactString(ToWriter(doc.Root())), text);
  }
  EXPECT_TRUE(ToWriter(JsonValue()).is_null()) << "absent becomes null";
}

}  // namespace
}  // namespace mirel
