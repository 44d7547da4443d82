/*
 * Checks that JsonDocument::Parse either yields a document with a readable root or a failed one
 * with an error text and an absent root. Parsing doesn't throw on bad text, so callers test Ok()
 * before they trust the values. The later tests cover how long values live and where the input
 * ends.
 */
#include "platform/json/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace mirel {
namespace {

TEST(JsonDocumentTest, ParsesAnyTopLevelValue) {
  struct Case {
    const char* text;
    JsonType type;
  };
  for (Case c : {Case{R"({"code":"0"})", JsonType::Object}, Case{"[1,2]", JsonType::Array},
                 Case{"\"text\"", JsonType::String}, Case{"42", JsonType::Integer},
                 Case{"null", JsonType::Null}, Case{"  true \n", JsonType::Bool}}) {
    JsonDocument doc = JsonDocument::Parse(c.text);
    ASSERT_TRUE(doc.Ok()) << c.text << ": " << doc.Error();
    EXPECT_EQ(doc.Error(), "");
    EXPECT_EQ(doc.Root().Type(), c.type) << c.text;
  }
}

TEST(JsonDocumentTest, RefusesTextThatIsNotJsonWithAClearError) {
  // Besides broken syntax this refuses bytes that aren't UTF-8 and numbers with no fitting type: a
  // 24-digit integer and 1e400, which is beyond the range of a double.
  for (const char* text : {"", "   ", "<html>502 Bad Gateway</html>", R"({"code":"0")",
                           R"({"a":1,})", R"({"a":1} trailing)", "\"\xFF\xFE\"", "nul",
                           R"({"id":123456789012345678901234})", R"({"x":1e400})"}) {
    JsonDocument doc = JsonDocument::Parse(text);
    EXPECT_FALSE(doc.Ok()) << text;
    EXPECT_FALSE(doc.Error().empty()) << text;
    EXPECT_TRUE(doc.Root().IsAbsent()) << text;
  }
  EXPECT_NE(JsonDocument::Parse("").Error().find("empty"), std::string::npos);
  // The message gives the length of the text, here 1 for the single brace.
  EXPECT_NE(JsonDocument::Parse("{").Error().find("1 bytes"), std::string::npos);
}

TEST(JsonDocumentTest, AnEmptyDocumentIsNotOk) {
  JsonDocument doc;
  EXPECT_FALSE(doc.Ok());
  EXPECT_TRUE(doc.Root().IsAbsent());
}

TEST(JsonDocumentTest, MoveAssignmentKeepsTheParsedValues) {
  JsonDocument first = JsonDocument::Parse(R"({"n":1})");
  JsonDocument second = JsonDocument::Parse(R"({"n":2})");
  // Taken before the move, this value must still read 2 once first has dropped its old content and
  // taken over the document.
  JsonValue two = second.Root()["n"];
  first = std::move(second);
  EXPECT_EQ(first.Root()["n"].AsInt(), 2);
  EXPECT_EQ(two.AsInt(), 2);
}

TEST(JsonDocumentTest, ParsesTextThatIsNotNullTerminated) {
  std::string text = R"({"id":7}garbage)";
  // The first 8 bytes are exactly {"id":7}, with more text right behind them. Reading past the
  // view's end would make the parse fail.
  JsonDocument doc = JsonDocument::Parse(std::string_view(text).substr(0, 8));
  ASSERT_TRUE(doc.Ok()) << doc.Error();
  EXPECT_EQ(doc.Root()["id"].AsInt(), 7);
}

}  // namespace
}  // namespace mirel
