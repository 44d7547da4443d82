/*
 * Builds BaseAsset objects from small JSON literals through two constructors, one given only the
 * item and one also told which picture member to read, and compares the resulting fields. Items
 * that cannot be read must throw JsonError. The parameterised suites run one body over a table of
 * labelled rows, so a new rule usually needs only a new row. Where the kind is checked it is still
 * AssetType::Null, because the constructors leave it for the caller to set.
 */
#include "services/BaseAsset.h"

#include <gtest/gtest.h>

#include <string>

#include "ParsedJson.h"
#include "platform/json/JsonError.h"

namespace mirel {
namespace {

// The item holds contentType "9", so the check for "" proves that the member is passed over and
// not merely absent. location arrives as the text "1" and must come out as the integer 1, while
// categoryId keeps its trailing comma.
TEST(BaseAsset, RecommendationConstructorReadsItsMembersAndLeavesKindAndContentTypeToTheService) {
  ParsedJson json(R"({"id":7,"categoryId":"3,5,","location":"1","name":"长安","imgUrl":"http://p/1.png",
                      "contentId":"42","contentName":"长安十二时辰","categoryName":null,"contentType":"9"})");
  BaseAsset asset(json.Root());
  EXPECT_EQ(asset.id, 7);
  EXPECT_EQ(asset.categoryId, "3,5,");
  EXPECT_EQ(asset.location, 1);
  EXPECT_EQ(asset.name, "长安");
  EXPECT_EQ(asset.imgUrl, "http://p/1.png");
  EXPECT_EQ(asset.contentId, "42");
  EXPECT_EQ(asset.contentName, "长安十二时辰");
  EXPECT_EQ(asset.categoryName, "");  // null reads as ""
  EXPECT_EQ(asset.contentType, "");
  EXPECT_EQ(asset.type, AssetType::Null);
  EXPECT_EQ(asset.costTypes, "");
}

struct RefusedCase {
  // Becomes the last part of the generated test name, so it must be unique within its suite and
  // made of letters and digits.
  const char* label;
  const char* json;
};

class RecommendationConstructorRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RecommendationConstructorRefuses, AnItemItCannotRead) {
  ParsedJson json(GetParam().json);
  EXPECT_THROW(BaseAsset asset(json.Root()), JsonError);
}

// Each object row breaks one member of an otherwise readable item. 4294967296 is 2^32, which would
// become 0 if it were cut to 32 bits, so the row proves a range check. NoCategoryName differs from
// the null accepted above: a null member reads as "", an absent one throws.
INSTANTIATE_TEST_SUITE_P(
    Items, RecommendationConstructorRefuses,
    ::testing::Values(
        RefusedCase{"IdAsString", R"({"id":"7","categoryId":"1","location":0,"name":"n","imgUrl":"i","contentId":"c","contentName":"cn","categoryName":"k"})"},
        RefusedCase{"IdAsFloat", R"({"id":7.5,"categoryId":"1","location":0,"name":"n","imgUrl":"i","contentId":"c","contentName":"cn","categoryName":"k"})"},
        RefusedCase{"IdBeyond32Bits", R"({"id":4294967296,"categoryId":"1","location":0,"name":"n","imgUrl":"i","contentId":"c","contentName":"cn","categoryName":"k"})"},
        RefusedCase{"LocationNotANumber", R"({"id":7,"categoryId":"1","location":"top","name":"n","imgUrl":"i","contentId":"c","contentName":"cn","categoryName":"k"})"},
        RefusedCase{"NoCategoryName", R"({"id":7,"categoryId":"1","location":0,"name":"n","imgUrl":"i","contentId":"c","contentName":"cn"})"},
        RefusedCase{"NotAnObject", R"([7])"}),
    [](const auto& test) { return std::string(test.param.label); });

// Three forms are JSON strings and the last is the bare null literal, and all of them read as 0.
// Other text, such as "top" in the table above, is refused.
TEST(BaseAsset, RecommendationLocationTakesTheSafeIntForms) {
  for (const char* location : {R"("")", R"("null")", R"("Null")", "null"}) {
    ParsedJson item(std::string(R"({"id":1,"categoryId":"1","location":)") + location +
                    R"(,"name":"n","imgUrl":"i","contentId":"c","contentName":"cn","categoryName":"k"})");
    EXPECT_EQ(BaseAsset(item.Root()).location, 0) << location;
  }
}

// The list constructors and their quiet group of category and cost members.
struct ListCase {
  const char* label;
  const char* json;
  // Selects whether posterUrl or coverUrl fills imgUrl.
  ListPicture picture;
  const char* imgUrl;
  const char* categoryName;
  const char* categoryId;
  const char* costTypes;
};

class ListConstructor : public ::testing::TestWithParam<ListCase> {};

// The group is read in the order categoryNames, categoryIds, costTypes and stops without an error
// at the first absent member. In NoCategoryIds the name is kept, but costTypes stays "" although
// the item holds "1,".
TEST_P(ListConstructor, FillsThePictureAndTheGroupUpToItsFirstAbsentMember) {
  const ListCase& c = GetParam();
  ParsedJson json(c.json);
  BaseAsset asset(json.Root(), c.picture);
  EXPECT_EQ(asset.id, 12);
  // No row has a contentId member: the text is made from the integer id 12.
  EXPECT_EQ(asset.contentId, "12");
  EXPECT_EQ(asset.name, "山海");
  EXPECT_EQ(asset.imgUrl, c.imgUrl);
  EXPECT_EQ(asset.categoryName, c.categoryName);
  EXPECT_EQ(asset.categoryId, c.categoryId);
  EXPECT_EQ(asset.costTypes, c.costTypes);
  EXPECT_EQ(asset.type, AssetType::Null);
}

// A null does not end the group as an absence does: NullsReadAsEmpty goes on to read "3,", and its
// number 2 becomes the text "2". CoverForFiction carries both pictures, so getting "c" shows that
// the selector decides.
INSTANTIATE_TEST_SUITE_P(
    Items, ListConstructor,
    ::testing::Values(
        ListCase{"Whole", R"({"id":12,"name":"山海","posterUrl":"p","categoryNames":"动作","categoryIds":"3,","costTypes":"1,"})",
                 ListPicture::Poster, "p", "动作", "3,", "1,"},
        ListCase{"NoCostTypes", R"({"id":12,"name":"山海","posterUrl":"p","categoryNames":"动作","categoryIds":"3,"})",
                 ListPicture::Poster, "p", "动作", "3,", ""},
        ListCase{"NoCategoryNames", R"({"id":12,"name":"山海","posterUrl":"p","categoryIds":"3,","costTypes":"1,"})",
                 ListPicture::Poster, "p", "", "", ""},
        ListCase{"NoCategoryIds", R"({"id":12,"name":"山海","posterUrl":"p","categoryNames":"动作","costTypes":"1,"})",
                 ListPicture::Poster, "p", "动作", "", ""},
        ListCase{"NullsReadAsEmpty", R"({"id":12,"name":"山海","posterUrl":null,"categoryNames":null,"categoryIds":"3,","costTypes":2})",
                 ListPicture::Poster, "", "", "3,", "2"},
        ListCase{"CoverForFiction", R"({"id":12,"name":"山海","coverUrl":"c","posterUrl":"p","categoryNames":"玄幻","categoryIds":"8,","costTypes":"1,"})",
                 ListPicture::Cover, "c", "玄幻", "8,", "1,"}),
    [](const auto& test) { return std::string(test.param.label); });

class ListConstructorRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ListConstructorRefuses, AnItemWhoseMembersBeforeTheGroupCannotBeRead) {
  ParsedJson json(GetParam().json);
  EXPECT_THROW(BaseAsset(json.Root(), ListPicture::Poster), JsonError);
}

// The members ahead of the group have no quiet ending. A null id throws, and a coverUrl does not
// stand in for the missing posterUrl.
INSTANTIATE_TEST_SUITE_P(
    Items, ListConstructorRefuses,
    ::testing::Values(RefusedCase{"IdAsString", R"({"id":"12","name":"山海","posterUrl":"p"})"},
                      RefusedCase{"NoId", R"({"name":"山海","posterUrl":"p"})"},
                      RefusedCase{"IdNull", R"({"id":null,"name":"山海","posterUrl":"p"})"},
                      RefusedCase{"NoName", R"({"id":12,"posterUrl":"p"})"},
                      RefusedCase{"CoverWherePosterIsRead", R"({"id":12,"name":"山海","coverUrl":"c"})"}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace mirel
