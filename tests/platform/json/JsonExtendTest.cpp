/*
 * Checks the lenient conversions of JsonExtend against one shared record, then its array writer.
 * ToJsonString and ToInt accept a null member but throw JsonError for an absent one, and ToInt
 * also throws for text that isn't a 32-bit decimal integer. AddArray is checked through the
 * compact text of the writer, which shows both content and member order.
 */
#include "platform/json/JsonExtend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonDocument.h"

namespace mirel {
namespace {

// One reply whose members cover the values the accessors meet in records.
constexpr const char* kValues = R"({
  "null": null, "zero": 0, "five": 5, "negative": -12, "float": 2.5, "wholeFloat": 12.0,
  "text": "影片", "empty": "", "textNull": "null", "textNullCap": "Null", "textNULL": "NULL",
  "text12": "12", "textSpaced": " 12 ", "textPlus": "+7", "textMinus": "-7", "textAbc": "abc",
  "textFloat": "12.5", "textHex": "0x10", "textExp": "1e3", "textSign": "-",
  "textMax": "2147483647", "textMin": "-2147483648", "textOver": "2147483648",
  "textUnder": "-2147483649", "bigNumber": 3000000000, "true": true, "false": false,
  "array": [1, 2], "object": {"a": "b"}
})";

// Parses the record afresh for each test. The tests that go through many members assert Ok()
// first, because a failed parse has an absent root and every lookup would then come back absent.
class JsonExtendTest : public testing::Test {
 protected:
  JsonValue Member(const char* key) const { return doc_.Root()[key]; }
  JsonDocument doc_ = JsonDocument::Parse(kValues);
};

TEST_F(JsonExtendTest, ToJsonStringGivesEmptyForNullAndTheTextFormOtherwise) {
  ASSERT_TRUE(doc_.Ok()) << doc_.Error();
  struct Case {
    const char* key;
    const char* expected;
  };
  // Null gives the empty text, but a string that spells null is kept as it is. Booleans come out
  // with a capital, as True and False, and arrays and objects as compact JSON.
  for (Case c : {Case{"null", ""}, Case{"five", "5"}, Case{"zero", "0"}, Case{"negative", "-12"},
                 Case{"float", "2.5"}, Case{"text", "影片"}, Case{"empty", ""},
                 Case{"textNull", "null"}, Case{"true", "True"}, Case{"false", "False"},
                 Case{"array", "[1,2]"}, Case{"object", R"({"a":"b"})"}}) {
    EXPECT_EQ(JsonExtend::ToJsonString(Member(c.key)), c.expected) << c.key;
  }
}

TEST_F(JsonExtendTest, ToIntGivesZeroForNullAndItsTextsAndParsesEverythingElse) {
  ASSERT_TRUE(doc_.Ok()) << doc_.Error();
  struct Case {
    const char* key;
    std::optional<int> expected;  // nullopt: raises a parse failure
  };
  // What counts is the text form: 12.0 has the text 12 and parses, while 2.5 and the string 12.5
  // fail. Null, the empty text, "null" and "Null" give 0, but "NULL" raises an error, as the match
  // isn't case-blind. Outer spaces and a sign are allowed; hex, exponents and a lone sign are not.
  // The bounds are exact: 2147483647 passes and 2147483648 throws.
  for (Case c : {Case{"null", 0}, Case{"textNullCap", 0}, Case{"textNull", 0}, Case{"empty", 0},
                 Case{"zero", 0}, Case{"five", 5}, Case{"negative", -12}, Case{"text12", 12},
                 Case{"textSpaced", 12}, Case{"textPlus", 7}, Case{"textMinus", -7},
                 Case{"wholeFloat", 12}, Case{"textMax", 2147483647},
                 Case{"textMin", -2147483647 - 1}, Case{"textAbc", std::nullopt},
                 Case{"textNULL", std::nullopt}, Case{"textFloat", std::nullopt},
                 Case{"float", std::nullopt}, Case{"textHex", std::nullopt},
                 Case{"textExp", std::nullopt}, Case{"textSign", std::nullopt},
                 Case{"textOver", std::nullopt}, Case{"textUnder", std::nullopt},
                 Case{"bigNumber", std::nullopt}, Case{"true", std::nullopt},
                 Case{"array", std::nullopt}}) {
    if (c.expected) {
      EXPECT_EQ(JsonExtend::ToInt(Member(c.key)), *c.expected) << c.key;
    } else {
      EXPECT_THROW(JsonExtend::ToInt(Member(c.key)), JsonError) << c.key;
    }
  }
}

TEST_F(JsonExtendTest, AccessorsFailOnAMemberTheObjectLacks) {
  // Unlike a null member, which gives the empty text or 0, a missing one is an error.
  EXPECT_THROW(JsonExtend::ToJsonString(Member("missing")), JsonError);
  EXPECT_THROW(JsonExtend::ToInt(Member("missing")), JsonError);
}

TEST(JsonExtendParseIntTest, NamesTheTextThatDidNotParse) {
  // Caught by hand instead of with EXPECT_THROW, because the message itself is checked: it must
  // quote the text that didn't parse.
  try {
    JsonExtend::ParseInt("abc");
    FAIL() << "no parse failure";
  } catch (const JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("\"abc\""), std::string::npos) << error.what();
  }
}

TEST(JsonExtendAddArrayTest, SetsTheKeyToANewArrayOfTheItemsInOrder) {
  struct Case {
    std::vector<std::string> items;
    const char* expected;
  };
  // Items are neither sorted nor stripped of duplicates, and an empty list still writes the key,
  // with [] as its value.
  for (const Case& c : {Case{{"3", "1", "2"}, R"({"first":1,"ids":["3","1","2"]})"},
                        Case{{}, R"({"first":1,"ids":[]})"},
                        Case{{"a", "a"}, R"({"first":1,"ids":["a","a"]})"},
                        Case{{"歌"}, R"({"first":1,"ids":["歌"]})"}}) {
    JsonWriter json;
    json["first"] = 1;
    JsonExtend::AddArray(json, "ids", c.items);
    EXPECT_EQ(ToCompactString(json), c.expected);
  }
}

TEST(JsonExtendAddArrayTest, ReplacesAnExistingMemberWhereItStands) {
  JsonWriter json;
  // The old value is a string, not an array, and is replaced whole. The key keeps its place ahead
  // of "after" instead of moving to the end.
  json["ids"] = "old";
  json["after"] = true;
  JsonExtend::AddArray(json, "ids", std::vector<int>{4, 5});
  EXPECT_EQ(ToCompactString(json), R"({"ids":[4,5],"after":true})");
}

TEST(JsonExtendAddArrayTest, TurnsANullTargetIntoAnObjectAndRefusesOtherTypes) {
  // A fresh writer is null until something is set, so AddArray has to accept null and make it an
  // object.
  JsonWriter json;
  JsonExtend::AddArray(json, "ids", std::vector<int>{1});
  EXPECT_EQ(ToCompactString(json), R"({"ids":[1]})");

  JsonWriter array = JsonWriter::array({1});
  EXPECT_THROW(JsonExtend::AddArray(array, "ids", std::vector<int>{1}), JsonError);
  // The refused call must leave its target as it was, so the array still holds its one item.
  EXPECT_EQ(ToCompactString(array), "[1]");
}

}  // namespace
}  // namespace mirel
