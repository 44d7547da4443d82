/*
 * Checks the record accessors of JsonFields, which differ in what they let through. Text and
 * IntParse need a member with a value, the Safe forms also take null, and the Strict forms demand
 * the exact JSON type with no conversion. An absent member makes each of them throw JsonError.
 * Many checks look at the message too, since it has to tell which member failed and why.
 */
#include "platform/json/JsonFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/json/JsonDocument.h"

namespace mirel {
namespace {

constexpr const char* kRecord = R"({
  "id": 12, "idText": "12", "idFloat": 12.5, "idHuge": 4294967296, "name": "周杰伦",
  "nothing": null, "grade": 8.5, "one": 1, "oneText": "1", "trueFlag": "true", "boolTrue": true,
  "zeroFlag": 0, "nullText": "Null"
})";

class JsonFieldsTest : public testing::Test {
 protected:
  JsonValue Record() const { return doc_.Root(); }
  // The message of the JsonError `read` raises ("" when it raises none).
  static std::string ErrorOf(const std::function<void()>& read) {
    try {
      read();
    } catch (const JsonError& error) {
      return error.what();
    }
    // Callers search the result for a non-empty piece of text, so a read that wrongly succeeds
    // gives "" here and fails their check.
    return "";
  }
  JsonDocument doc_ = JsonDocument::Parse(kRecord);
};

TEST_F(JsonFieldsTest, TextRequiresAMemberWithAValue) {
  ASSERT_TRUE(doc_.Ok()) << doc_.Error();
  EXPECT_EQ(JsonFields::Text(Record(), "name"), "周杰伦");
  // Values that aren't strings are converted to their text form, so the number 12 reads as 12 and
  // true as True.
  EXPECT_EQ(JsonFields::Text(Record(), "id"), "12");
  EXPECT_EQ(JsonFields::Text(Record(), "grade"), "8.5");
  EXPECT_EQ(JsonFields::Text(Record(), "boolTrue"), "True");
  // Null and absent both raise, but with different wording, so a reader of the log can tell an
  // empty member from a missing one.
  EXPECT_NE(ErrorOf([&] { JsonFields::Text(Record(), "nothing"); }).find("\"nothing\": null"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { JsonFields::Text(Record(), "absent"); }).find("\"absent\": absent"),
            std::string::npos);
}

TEST_F(JsonFieldsTest, SafeAccessorsAcceptNullButNotAnAbsentMember) {
  EXPECT_EQ(JsonFields::SafeText(Record(), "nothing"), "");
  EXPECT_EQ(JsonFields::SafeInt(Record(), "nothing"), 0);
  // The string "Null" counts as 0 just like a real null.
  EXPECT_EQ(JsonFields::SafeInt(Record(), "nullText"), 0);
  EXPECT_EQ(JsonFields::SafeInt(Record(), "idText"), 12);
  EXPECT_THROW(JsonFields::SafeText(Record(), "absent"), JsonError);
  EXPECT_THROW(JsonFields::SafeInt(Record(), "absent"), JsonError);
  // Text that isn't a number also fails, and the message names the member that held it.
  EXPECT_NE(ErrorOf([&] { JsonFields::SafeInt(Record(), "name"); }).find("\"name\""),
            std::string::npos);
}

TEST_F(JsonFieldsTest, StrictAccessorsRequireTheExactJsonType) {
  EXPECT_EQ(JsonFields::StrictInt(Record(), "id"), 12);
  EXPECT_EQ(JsonFields::StrictString(Record(), "name"), "周杰伦");
  struct Case {
    const char* key;
    bool wantInt;
    const char* message;
  };
  // wantInt picks the accessor to call. The value 4294967296 is a proper JSON integer, so it
  // passes the type check and fails on range with a message of its own. The member "id" fails as a
  // string though its text form would be 12, since the strict forms don't convert.
  for (Case c : {Case{"idText", true, "expected an integer, got string"},
                 Case{"idFloat", true, "expected an integer, got float"},
                 Case{"nothing", true, "expected an integer, got null"},
                 Case{"idHuge", true, "out of 32-bit range"},
                 Case{"absent", true, "absent"},
                 Case{"id", false, "expected a string, got integer"},
                 Case{"nothing", false, "expected a string, got null"}}) {
    std::string error = ErrorOf([&] {
      if (c.wantInt) {
        JsonFields::StrictInt(Record(), c.key);
      } else {
        JsonFields::StrictString(Record(), c.key);
      }
    });
    EXPECT_NE(error.find(c.message), std::string::npos) << c.key << ": " << error;
  }
}

TEST_F(JsonFieldsTest, IntParseReadsTheTextFormAsADecimalInteger) {
  // Both the string and the number 12 have the text 12. The text 12.5 isn't an integer, and null
  // raises here where SafeInt gives 0.
  EXPECT_EQ(JsonFields::IntParse(Record(), "idText"), 12);
  EXPECT_EQ(JsonFields::IntParse(Record(), "id"), 12);
  EXPECT_THROW(JsonFields::IntParse(Record(), "idFloat"), JsonError);
  EXPECT_THROW(JsonFields::IntParse(Record(), "nothing"), JsonError);
  EXPECT_THROW(JsonFields::IntParse(Record(), "name"), JsonError);
}

TEST_F(JsonFieldsTest, AFlagIsSetOnlyByTheTextOne) {
  struct Case {
    const char* key;
    bool flag;
  };
  // The text form is what decides: 1 and "1" both read as 1 and set the flag. A JSON true has the
  // text True and the string holds true, so neither sets it.
  for (Case c : {Case{"one", true}, Case{"oneText", true}, Case{"trueFlag", false},
                 Case{"boolTrue", false}, Case{"zeroFlag", false}}) {
    EXPECT_EQ(JsonFields::Flag(Record(), c.key), c.flag) << c.key;
    EXPECT_EQ(JsonFields::SafeFlag(Record(), c.key), c.flag) << c.key;
  }
  // Null is where the two part: SafeFlag takes it as not set, Flag raises. An absent member is an
  // error even for SafeFlag.
  EXPECT_FALSE(JsonFields::SafeFlag(Record(), "nothing"));
  EXPECT_THROW(JsonFields::Flag(Record(), "nothing"), JsonError);
  EXPECT_THROW(JsonFields::SafeFlag(Record(), "absent"), JsonError);
}

TEST_F(JsonFieldsTest, AMemberOfSomethingThatIsNotAnObjectSaysSo) {
  // The value is a string, so looking up a member in it is a mistake of another kind than a
  // missing member, and the message names the actual type.
  JsonValue name = Record()["name"];
  EXPECT_NE(ErrorOf([&] { JsonFields::Text(name, "id"); }).find("string, not an object"),
            std::string::npos);
}

}  // namespace
}  // namespace mirel
