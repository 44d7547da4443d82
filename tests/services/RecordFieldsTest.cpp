/*
 * Checks how single members of a JSON object become typed values. FloatParse is run over two
 * tables, one of texts it accepts with the expected float and one of texts it must refuse with a
 * JsonError; TextOrNull is checked for its fallback. Each table entry is raw JSON pasted in as the
 * value of "grade", so quoted entries test strings and unquoted ones test numbers and other types.
 */
#include "services/RecordFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ParsedJson.h"

namespace mirel {
namespace {

struct FloatCase {
  const char* grade;  // the JSON value of "grade"
  float expected;
};

class FloatParseAccepts : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatParseAccepts, DecimalTextsOfStringsAndNumbers) {
  ParsedJson json(std::string(R"({"grade":)") + GetParam().grade + "}");
  EXPECT_FLOAT_EQ(RecordFields::FloatParse(json.Root(), "grade"), GetParam().expected);
}

// Blanks around the number, a leading plus and a missing digit on one side of the point are
// accepted. 1e-60 is too small for a float and becomes 0 instead of failing.
INSTANTIATE_TEST_SUITE_P(Texts, FloatParseAccepts,
                         ::testing::Values(FloatCase{R"("8.5")", 8.5f}, FloatCase{"8.5", 8.5f},
                                           FloatCase{"7", 7.0f}, FloatCase{R"("7")", 7.0f},
                                           FloatCase{R"(" 9.1 ")", 9.1f}, FloatCase{R"("+3")", 3.0f},
                                           FloatCase{R"("-0.25")", -0.25f}, FloatCase{R"(".5")", 0.5f},
                                           FloatCase{R"("5.")", 5.0f}, FloatCase{R"("1e2")", 100.0f},
                                           FloatCase{R"("1e-60")", 0.0f}, FloatCase{"1e-60", 0.0f}));

class FloatParseRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(FloatParseRefuses, WhatIsNotADecimalNumberNamingTheMember) {
  ParsedJson json(std::string(R"({"grade":)") + GetParam() + "}");
  try {
    RecordFields::FloatParse(json.Root(), "grade");
    // Reached only when nothing was thrown.
    FAIL() << "accepted " << GetParam();
  } catch (const JsonError& error) {
    // The message must name the member, so that a bad reply can be traced to its field.
    EXPECT_NE(std::string(error.what()).find("grade"), std::string::npos) << error.what();
  }
}

// 1e40 exceeds the float range and is refused, unlike the underflow above, which gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, FloatParseRefuses,
                         ::testing::Values(R"("")", R"("abc")", R"("8.5分")", R"("nan")", R"("inf")",
                                           R"("0x1p3")", R"("1e")", R"(".")", R"("-")", R"("1e40")",
                                           R"("8,5")", "true", "null", "[]"));

TEST(FloatParse, RefusesAnAbsentMember) {
  ParsedJson json(R"({"score":"8"})");
  EXPECT_THROW(RecordFields::FloatParse(json.Root(), "grade"), JsonError);
}

TEST(TextOrNull, GivesTheFallbackOnlyForNull) {
  ParsedJson json(R"({"a":null,"b":"电影","c":3,"d":""})");
  EXPECT_EQ(RecordFields::TextOrNull(json.Root(), "a", "剧集"), "剧集");
  EXPECT_EQ(RecordFields::TextOrNull(json.Root(), "b", "剧集"), "电影");
  // A number is handed over as its text.
  EXPECT_EQ(RecordFields::TextOrNull(json.Root(), "c", "剧集"), "3");
  EXPECT_EQ(RecordFields::TextOrNull(json.Root(), "d", "剧集"), "");
  // An absent member is an error, not a null.
  EXPECT_THROW(RecordFields::TextOrNull(json.Root(), "e", "剧集"), JsonError);
}

}  // namespace
}  // namespace mirel
