#include "services/Data_Film.h"

#include <gtest/gtest.h>

#include <string>

#include "ParsedJson.h"
#include "platform/json/JsonError.h"

namespace mirel {
namespace {

// A whole film detail with every member the record reads; the tests change one member at a time.
nlohmann::ordered_json FilmDetail() {
  return nlohmann::ordered_json::parse(R"({
    "id":"101","teleplayCode":"TP101","name":"山海","synopsis":"故事","posterUrl":"p.png",
    "grade":"8.5","lableIds":"1,2,","categoryIds":"3,5,","costTypes":"1,","director":"导演",
    "protagonist":"主演","region":"大陆","showEpoch":"2020","language":"国语","spell":"sh",
    "lableNames":"热血","costTypeNams":"免费","categoryNames":"动作","towCategory":"电影",
    "collectStatus":"0","showContentName":"1","channelType":"2","unknownMember":[1,2]})");
}

Data_Film Build(const nlohmann::ordered_json& detail) {
  ParsedJson json(detail.dump());
  return Data_Film(json.Root());
}

TEST(Data_Film, ReadsEveryMemberOfAWholeDetail) {
  Data_Film film = Build(FilmDetail());
  EXPECT_EQ(film.recordId, "101");
  EXPECT_EQ(film.Id, "TP101");
  EXPECT_EQ(film.Name, "山海");
  EXPECT_EQ(film.Synopsis, "故事");
  EXPECT_EQ(film.posterUrl, "p.png");
  EXPECT_FLOAT_EQ(film.Grade, 8.5f);
  EXPECT_EQ(film.lableIds, "1,2,");
  EXPECT_EQ(film.categoryIds, "3,5,");
  EXPECT_EQ(film.costTypes, "1,");
  EXPECT_EQ(film.director, "导演");
  EXPECT_EQ(film.protagonist, "主演");
  EXPECT_EQ(film.region, "大陆");
  EXPECT_EQ(film.showEpoch, "2020");
  EXPECT_EQ(film.language, "国语");
  EXPECT_EQ(film.spell, "sh");
  EXPECT_EQ(film.lableNames, "热血");
  EXPECT_EQ(film.costTypeNams, "免费");
  EXPECT_EQ(film.categoryNames, "动作");
  EXPECT_EQ(film.towCategory, "电影");
  EXPECT_FALSE(film.collectStatus);
  EXPECT_TRUE(film.showTwoName);
  EXPECT_EQ(film.channelType, "2");
  EXPECT_EQ(film.getUrlTime, "");
  EXPECT_TRUE(film.M_Contents.empty());
  EXPECT_TRUE(film.M_Tjw.empty());
}

TEST(Data_Film, NullTowCategoryMeansSeries) {
  auto detail = FilmDetail();
  detail["towCategory"] = nullptr;
  EXPECT_EQ(Build(detail).towCategory, "剧集");
}

TEST(Data_Film, NullSafeTextsReadAsEmptyAndClearTheirFlag) {
  auto detail = FilmDetail();
  detail["categoryNames"] = nullptr;
  detail["channelType"] = nullptr;
  detail["showContentName"] = nullptr;
  Data_Film film = Build(detail);
  EXPECT_EQ(film.categoryNames, "");
  EXPECT_EQ(film.channelType, "");
  EXPECT_FALSE(film.showTwoName);
}

TEST(Data_Film, GradeMayArriveAsANumber) {
  auto detail = FilmDetail();
  detail["grade"] = 7;
  EXPECT_FLOAT_EQ(Build(detail).Grade, 7.0f);
}

struct FlagCase {
  const char* label;
  const char* value;  // JSON
  bool expected;
};

class CollectStatus : public ::testing::TestWithParam<FlagCase> {};

TEST_P(CollectStatus, IsSetOnlyByTheTextOne) {
  auto detail = FilmDetail();
  detail["collectStatus"] = nlohmann::ordered_json::parse(GetParam().value);
  EXPECT_EQ(Build(detail).collectStatus, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, CollectStatus,
                         ::testing::Values(FlagCase{"Number1", "1", true}, FlagCase{"String1", R"("1")", true},
                                           FlagCase{"True", "true", false}, FlagCase{"StringTrue", R"("true")", false},
                                           FlagCase{"Number0", "0", false}, FlagCase{"Float1", "1.0", true},
                                           FlagCase{"Padded", R"(" 1")", false}),
                         [](const auto& test) { return std::string(test.param.label); });

// Every one of these ends the whole film: no record at all.
struct BrokenCase {
  const char* label;
  const char* member;
  const char* value;  // JSON, or nullptr to remove the member
};

class Data_FilmRefuses : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(Data_FilmRefuses, AWholeDetailWithOneBrokenMember) {
  auto detail = FilmDetail();
  if (GetParam().value == nullptr) {
    detail.erase(GetParam().member);
  } else {
    detail[GetParam().member] = nlohmann::ordered_json::parse(GetParam().value);
  }
  ParsedJson json(detail.dump());
  try {
    Data_Film film(json.Root());
    FAIL() << "built a film";
  } catch (const JsonError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().member), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Members, Data_FilmRefuses,
    ::testing::Values(BrokenCase{"NoGrade", "grade", nullptr}, BrokenCase{"GradeNotANumber", "grade", R"("高")"},
                      BrokenCase{"NullGrade", "grade", "null"}, BrokenCase{"NoId", "id", nullptr},
                      BrokenCase{"NullName", "name", "null"}, BrokenCase{"NoChannelType", "channelType", nullptr},
                      BrokenCase{"NoTowCategory", "towCategory", nullptr},
                      BrokenCase{"NullCollectStatus", "collectStatus", "null"},
                      BrokenCase{"NoShowContentName", "showContentName", nullptr},
                      BrokenCase{"NullSpell", "spell", "null"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(Data_FilmContent, ReadsAnEpisodeWithItsIndex) {
  ParsedJson json(R"({"id":"9","contentCode":"film_001_02","name":"第2集","positiveUrl":"pos","shortUrl":"short"})");
  Data_FilmContent episode(1, json.Root());
  EXPECT_EQ(episode.recordId, "9");
  EXPECT_EQ(episode.Id, "film_001_02");
  EXPECT_EQ(episode.Name, "第2集");
  EXPECT_EQ(episode.PositiveUrl, "pos");
  EXPECT_EQ(episode.ShortUrl, "short");
  EXPECT_EQ(episode.M_Index, 1);
  EXPECT_EQ(episode.contentCode, "film_001_02");
}

TEST(Data_FilmContent, NullShortUrlIsEmpty) {
  ParsedJson json(R"({"id":9,"contentCode":"c","name":"n","positiveUrl":"pos","shortUrl":null})");
  EXPECT_EQ(Data_FilmContent(0, json.Root()).ShortUrl, "");
}

TEST(Data_FilmContent, RefusesAnEpisodeWithANullOrAbsentRequiredMember) {
  for (const char* text : {R"({"id":9,"contentCode":null,"name":"n","positiveUrl":"p","shortUrl":null})",
                           R"({"id":9,"contentCode":"c","name":"n","shortUrl":null})",
                           R"({"id":9,"contentCode":"c","name":"n","positiveUrl":"p"})",
                           R"({"id":null,"contentCode":"c","name":"n","positiveUrl":"p","shortUrl":""})"}) {
    ParsedJson json(text);
    EXPECT_THROW(Data_FilmContent(0, json.Root()), JsonError) << text;
  }
}

}  // namespace
}  // namespace mirel
