/*
 * Checks the builders that turn one element of a server list into an asset item, using tables of
 * rows instead of a test for each. In the first suite a row pairs a builder with a JSON text and
 * the item expected from it; the text is parsed, built and compared field by field. The second
 * suite feeds elements that must be refused with a JsonError. The label of a row becomes part of
 * its test name, so within a suite it must be unique and made of letters, digits or underscores.
 */
#include "services/BaseAssetFillings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ParsedJson.h"
#include "platform/json/JsonError.h"

namespace mirel {
namespace {

using B = BaseAssetFillings;
using Builder = std::function<BaseAssetPtr(const JsonValue&)>;

// What a filled item must hold; every field is compared, so a builder that fills a field it should
// leave alone fails too.
struct Expected {
  // Rows fill this struct by position, so the order of members matters; categoryName, for one,
  // stands before categoryId. The first five have no default and belong in every row.
  int id;
  const char* name;
  const char* contentId;
  const char* imgUrl;
  AssetType type;
  // From here on the defaults say that the builder leaves the field alone, so a row can stop after
  // the last field it expects to be filled.
  const char* contentType = "";
  const char* contentName = "";
  const char* categoryName = "";
  const char* categoryId = "";
  const char* costTypes = "";
  int location = 0;
};

struct FillingCase {
  const char* label;
  // A std::function takes both the plain builders and the lambdas that fix the extra AssetType
  // argument of TopicContent and WatchHistory.
  Builder build;
  const char* json;
  Expected expected;
};

class Filling : public ::testing::TestWithParam<FillingCase> {};

TEST_P(Filling, BuildsTheItemFromTheMembersOfItsList) {
  const FillingCase& c = GetParam();
  // A named local, so the parsed document outlives the build that reads from its root.
  ParsedJson json(c.json);
  BaseAssetPtr asset = c.build(json.Root());
  // Fatal, because everything after it reads through the pointer.
  ASSERT_NE(asset, nullptr);
  const Expected& e = c.expected;
  // Some lists send the id as a number, others as decimal text: "31" becomes 31. A favourite with
  // a null id gets 0, and so does each topic in the topic list, whose own id goes to contentId
  // instead.
  EXPECT_EQ(asset->id, e.id);
  EXPECT_EQ(asset->name, e.name);
  // Taken from the member that names the content, such as teleplayId, fictionId, appId, watchId or
  // collectId, with a number 3 turned into "3". Film, read and app list items have no such member,
  // so their id 12 is repeated as "12".
  EXPECT_EQ(asset->contentId, e.contentId);
  // A null picture becomes empty text in the filtered read list and in the watch history, but a
  // favourite with a null picture is refused.
  EXPECT_EQ(asset->imgUrl, e.imgUrl);
  // Mostly fixed by the builder. Topic contents and watch history take the kind from the caller,
  // while favourites and topics read it from the reply: collectType 1 gives MOVIE and category "2"
  // gives READ.
  EXPECT_EQ(asset->type, e.type);
  // Hot films get "1" and topics "2", neither read from the element: the topic with a null
  // category has type Null and still expects "2".
  EXPECT_EQ(asset->contentType, e.contentType);
  EXPECT_EQ(asset->contentName, e.contentName);
  EXPECT_EQ(asset->categoryName, e.categoryName);
  EXPECT_EQ(asset->categoryId, e.categoryId);
  EXPECT_EQ(asset->costTypes, e.costTypes);
  EXPECT_EQ(asset->location, e.location);
  // Has no place in Expected because no builder here fills it, so it is checked as empty for each
  // row.
  EXPECT_EQ(asset->code, "");
}

// Shared by three rows. Its numbers all differ, so a builder that mixes up two fields is caught.
// The app row expects an empty contentType although the text carries "9".
constexpr const char* kRecommendation =
    R"({"id":5,"categoryId":"2","location":1,"name":"推荐","imgUrl":"r.png","contentId":"88","contentName":"片名","categoryName":"动作","contentType":"9"})";
// Shared by the film list and the hot films, whose results differ in contentType alone. The
// trailing commas in "3," and "1," must come through unchanged.
constexpr const char* kFilmListItem =
    R"({"id":12,"name":"山海","posterUrl":"p.png","categoryNames":"动作","categoryIds":"3,","costTypes":"1,"})";

// The null and mixed-type rows mark what real replies may contain, and a builder made stricter
// would fail them. The film zone row also carries a name of "ignored", which shows that
// contentName is the one used there. In the watch history the READ row repeats its name as
// contentName, while a favourite leaves contentName empty.
INSTANTIATE_TEST_SUITE_P(
    Lists, Filling,
    ::testing::Values(
        FillingCase{"FilmRecommendation", B::FilmRecommendation, kRecommendation,
                    {5, "推荐", "88", "r.png", AssetType::MOVIE, "9", "片名", "动作", "2", "", 1}},
        FillingCase{"ReadRecommendation", B::ReadRecommendation, kRecommendation,
                    {5, "推荐", "88", "r.png", AssetType::READ, "9", "片名", "动作", "2", "", 1}},
        FillingCase{"AppRecommendationHasNoContentType", B::AppRecommendation, kRecommendation,
                    {5, "推荐", "88", "r.png", AssetType::APP, "", "片名", "动作", "2", "", 1}},
        FillingCase{"FilmList", B::FilmListItem, kFilmListItem,
                    {12, "山海", "12", "p.png", AssetType::MOVIE, "", "", "动作", "3,", "1,"}},
        FillingCase{"HotFilm", B::HotFilm, kFilmListItem,
                    {12, "山海", "12", "p.png", AssetType::MOVIE, "1", "", "动作", "3,", "1,"}},
        FillingCase{"ReadList", B::ReadListItem,
                    R"({"id":3,"name":"书","coverUrl":"c.png","categoryNames":"玄幻","categoryIds":"8,","costTypes":"2,"})",
                    {3, "书", "3", "c.png", AssetType::READ, "", "", "玄幻", "8,", "2,"}},
        FillingCase{"ReadFilteredTakesAStringId", B::ReadFilteredItem,
                    R"({"id":"12","name":"书","coverUrl":null,"categoryNames":"玄幻","categoryIds":"8,","costTypes":"2,"})",
                    {12, "书", "12", "", AssetType::READ, "", "", "玄幻", "8,", "2,"}},
        FillingCase{"ReadFilteredTakesANumberId", B::ReadFilteredItem,
                    R"({"id":12,"name":"书","coverUrl":"c","categoryNames":"","categoryIds":"","costTypes":""})",
                    {12, "书", "12", "c", AssetType::READ}},
        FillingCase{"ReadSimilar", B::ReadSimilarItem, R"({"id":"4","name":"书","coverUrl":"c"})",
                    {4, "书", "4", "c", AssetType::READ}},
        FillingCase{"AppFiltered", B::AppFilteredItem, R"({"id":9,"name":"应用","iconUrl":"i"})",
                    {9, "应用", "9", "i", AssetType::APP}},
        FillingCase{"FilmZone", B::FilmZoneContent,
                    R"({"id":"31","contentName":"片","teleplayId":"12","posterUrl":"p","name":"ignored"})",
                    {31, "片", "12", "p", AssetType::MOVIE}},
        FillingCase{"ReadZone", B::ReadZoneContent, R"({"id":32,"contentName":"书","fictionId":3,"coverUrl":"c"})",
                    {32, "书", "3", "c", AssetType::READ}},
        FillingCase{"AppZone", B::AppZoneContent, R"({"id":33,"contentName":"应用","appId":"9","iconUrl":"i"})",
                    {33, "应用", "9", "i", AssetType::APP}},
        FillingCase{"TopicContentTakesTheCallersKind",
                    [](const JsonValue& item) { return B::TopicContent(item, AssetType::KTV); },
                    R"({"id":40,"contentName":"歌","contentId":"77","imgUrl":"s"})",
                    {40, "歌", "77", "s", AssetType::KTV, "", "歌"}},
        FillingCase{"TopicListOpensTheTopic", B::TopicListItem,
                    R"({"id":6,"name":"专题","coverUrl":"t","category":"2"})",
                    {0, "专题", "6", "t", AssetType::READ, "2"}},
        FillingCase{"TopicListNullCategory", B::TopicListItem,
                    R"({"id":6,"name":"专题","coverUrl":"t","category":null})",
                    {0, "专题", "6", "t", AssetType::Null, "2"}},
        FillingCase{"WatchHistoryTakesTheAskedKind",
                    [](const JsonValue& item) { return B::WatchHistory(item, AssetType::MOVIE); },
                    R"({"id":50,"watchName":null,"watchId":"12","watchImg":"w"})",
                    {50, "", "12", "w", AssetType::MOVIE}},
        FillingCase{"WatchHistoryNameIsAlsoContentName",
                    [](const JsonValue& item) { return B::WatchHistory(item, AssetType::READ); },
                    R"({"id":51,"watchName":"书","watchId":3,"watchImg":null})",
                    {51, "书", "3", "", AssetType::READ, "", "书"}},
        FillingCase{"FavouriteKindFromTheReply", B::Favourite,
                    R"({"id":"60","collectName":"片","collectId":"12","imgUrl":"f","collectType":1})",
                    {60, "片", "12", "f", AssetType::MOVIE}},
        FillingCase{"FavouriteNullIdAndKind", B::Favourite,
                    R"({"id":null,"collectName":null,"collectId":"3","imgUrl":"f","collectType":"Null"})",
                    {0, "", "3", "f", AssetType::Null}}),
    [](const auto& test) { return std::string(test.param.label); });

// Needs no expected item, since a refused element yields none.
struct RefusalCase {
  const char* label;
  Builder build;
  const char* json;
};

class FillingRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FillingRefuses, AnElementItCannotRead) {
  // Parsed outside the check, so a mistake in the JSON text of a row can't pass for a refusal by
  // the builder.
  ParsedJson json(GetParam().json);
  // Only a JsonError counts; a returned item or another kind of exception fails the row.
  EXPECT_THROW(GetParam().build(json.Root()), JsonError);
}

// Marks where leniency ends. "12a" is not cut down to 12, nor 9.5 to 9. A topic content must have
// a numeric id, although the zones accept "31". A null watchName is allowed, but a null watchId is
// not, since it would leave the item with no content to open. In the last row the whole element is
// a JSON string, so there are no members to read.
INSTANTIATE_TEST_SUITE_P(
    Lists, FillingRefuses,
    ::testing::Values(
        RefusalCase{"FilmListStringId", B::FilmListItem, R"({"id":"12","name":"n","posterUrl":"p"})"},
        RefusalCase{"FilmRecommendationNullContentType", B::FilmRecommendation,
                    R"({"id":5,"categoryId":"2","location":1,"name":"n","imgUrl":"r","contentId":"8","contentName":"c","categoryName":"k","contentType":null})"},
        RefusalCase{"ReadRecommendationNoContentType", B::ReadRecommendation,
                    R"({"id":5,"categoryId":"2","location":1,"name":"n","imgUrl":"r","contentId":"8","contentName":"c","categoryName":"k"})"},
        RefusalCase{"ReadFilteredIdNotDecimal", B::ReadFilteredItem,
                    R"({"id":"12a","name":"n","coverUrl":"c","categoryNames":"","categoryIds":"","costTypes":""})"},
        RefusalCase{"ReadFilteredIdNull", B::ReadFilteredItem,
                    R"({"id":null,"name":"n","coverUrl":"c","categoryNames":"","categoryIds":"","costTypes":""})"},
        RefusalCase{"ReadFilteredNoCostTypes", B::ReadFilteredItem,
                    R"({"id":"12","name":"n","coverUrl":"c","categoryNames":"","categoryIds":""})"},
        RefusalCase{"ReadSimilarNullName", B::ReadSimilarItem, R"({"id":"4","name":null,"coverUrl":"c"})"},
        RefusalCase{"AppFilteredIdFloat", B::AppFilteredItem, R"({"id":9.5,"name":"n","iconUrl":"i"})"},
        RefusalCase{"FilmZoneNoTeleplayId", B::FilmZoneContent, R"({"id":"31","contentName":"n","posterUrl":"p"})"},
        RefusalCase{"TopicContentWithoutPicture",
                    [](const JsonValue& item) { return B::TopicContent(item, AssetType::MOVIE); },
                    R"({"id":40,"contentName":"n","contentId":"77"})"},
        RefusalCase{"TopicContentStringId",
                    [](const JsonValue& item) { return B::TopicContent(item, AssetType::MOVIE); },
                    R"({"id":"40","contentName":"n","contentId":"77","imgUrl":"s"})"},
        RefusalCase{"TopicListCategoryText", B::TopicListItem,
                    R"({"id":6,"name":"n","coverUrl":"t","category":"film"})"},
        RefusalCase{"WatchHistoryNullWatchId",
                    [](const JsonValue& item) { return B::WatchHistory(item, AssetType::MOVIE); },
                    R"({"id":50,"watchName":"n","watchId":null,"watchImg":"w"})"},
        RefusalCase{"FavouriteNullPicture", B::Favourite,
                    R"({"id":1,"collectName":"n","collectId":"3","imgUrl":null,"collectType":1})"},
        RefusalCase{"ElementNotAnObject", B::FilmListItem, R"("12")"}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace mirel
