/*
 * Checks how Data_APP::FromJson turns a reply's object into an app record. Good input is compared
 * field by field, including repeated names and nulls. Input of the wrong kind must raise a
 * JsonError that names the member, which a table of parameterized cases verifies.
 */
#include "services/Data_APP.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParsedJson.h"
#include "platform/json/JsonError.h"

namespace mirel {
namespace {

TEST(Data_APP, FillsEachFieldFromTheMemberOfTheSameName) {
  ParsedJson plain(R"({"id":9,"name":"应用","introduce":"介绍","iconUrl":"i.png","dowloadUrl":"d.apk",
                       "packageName":"com.demo.app","lableIds":"1,","lableNames":"工具","categoryNames":"效率",
                       "categoryIds":"4,","publicityImgs":["a.png","b.png"],"extra":{"x":1},"createTime":123,
                       "M_Tjw":"similar apps are ours, never the reply's"})");
  Data_APPPtr app = Data_APP::FromJson(plain.Root());
  EXPECT_EQ(app->id, 9);
  EXPECT_EQ(app->name, "应用");
  EXPECT_EQ(app->introduce, "介绍");
  EXPECT_EQ(app->iconUrl, "i.png");
  EXPECT_EQ(app->dowloadUrl, "d.apk");
  EXPECT_EQ(app->packageName, "com.demo.app");
  EXPECT_EQ(app->lableIds, "1,");
  EXPECT_EQ(app->lableNames, "工具");
  EXPECT_EQ(app->categoryNames, "效率");
  EXPECT_EQ(app->categoryIds, "4,");
  EXPECT_EQ(app->publicityImgs, (std::vector<std::string>{"a.png", "b.png"}));
  // Stays empty although the reply carries a member of that name.
  EXPECT_TRUE(app->M_Tjw.empty());
}

// "ID", "Name" and "iconurl" match no field, so iconUrl keeps its default, while the second "name"
// replaces the first.
TEST(Data_APP, NamesMatchWithCaseAndLaterRepeatsWin) {
  ParsedJson json(R"({"ID":1,"Name":"x","id":2,"name":"first","name":"second","iconurl":"lower"})");
  Data_APPPtr app = Data_APP::FromJson(json.Root());
  EXPECT_EQ(app->id, 2);
  EXPECT_EQ(app->name, "second");
  EXPECT_EQ(app->iconUrl, "");
}

// Null is accepted for text and lists only; a null id is refused in the cases below.
TEST(Data_APP, NullsAndAbsentMembersLeaveTheDefaults) {
  ParsedJson json(R"({"name":null,"publicityImgs":null})");
  Data_APPPtr app = Data_APP::FromJson(json.Root());
  EXPECT_EQ(app->id, 0);
  EXPECT_EQ(app->name, "");
  EXPECT_TRUE(app->publicityImgs.empty());
}

struct RefusedCase {
  const char* label;
  const char* json;
  const char* named;  // the member the error names
};

class Data_APPRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Data_APPRefuses, AMemberOfTheWrongKind) {
  ParsedJson json(GetParam().json);
  try {
    Data_APP::FromJson(json.Root());
    FAIL() << "read " << GetParam().json;
  } catch (const JsonError& error) {
    // Looking for the name in the message makes sure the error concerns the intended member.
    EXPECT_NE(std::string(error.what()).find(GetParam().named), std::string::npos) << error.what();
  }
}

// Integers are strict: 9.0 is refused, and so is 2147483648, one above the 32-bit maximum. The
// labels become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Members, Data_APPRefuses,
    ::testing::Values(RefusedCase{"IdAsString", R"({"id":"9"})", "id"},
                      RefusedCase{"IdNull", R"({"id":null})", "id"},
                      RefusedCase{"IdFloat", R"({"id":9.0})", "id"},
                      RefusedCase{"IdBeyond32Bits", R"({"id":2147483648})", "id"},
                      RefusedCase{"NameNumber", R"({"id":9,"name":12})", "name"},
                      RefusedCase{"PackageBool", R"({"packageName":true})", "packageName"},
                      RefusedCase{"ImagesNotArray", R"({"publicityImgs":"a.png"})", "publicityImgs"},
                      RefusedCase{"ImagesWithNumber", R"({"publicityImgs":["a.png",3]})", "publicityImgs"},
                      RefusedCase{"NotAnObject", R"([{"id":9}])", "object"}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace mirel
