#include "services/Data_Read.h"

#include <gtest/gtest.h>

#include <string>

#include "ParsedJson.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

nlohmann::ordered_json ReadDetail() {
  return nlohmann::ordered_json::parse(R"({
    "id":"201","fictionCode":"FC201","name":"书","author":"作者","coverUrl":"c.png","synopsis":"简介",
    "lableIds":"1,","costTypes":"2,","categoryIds":"8,9,","spell":"s","twoCategoryIds":"81,",
    "collectStatus":1,"oneCategoryName":"玄幻","twoCategoryName":null,"channelType":"1"})");
}

TEST(Data_Read, ReadsEveryMemberOfAWholeDetail) {
  LogCapture log;
  ParsedJson json(ReadDetail().dump());
  Data_Read read(json.Root());
  EXPECT_EQ(read.Id, "FC201");
  EXPECT_EQ(read.recordId, "201");
  EXPECT_EQ(read.Name, "书");
  EXPECT_EQ(read.Author, "作者");
  EXPECT_EQ(read.CoverUrl, "c.png");
  EXPECT_EQ(read.Synopsis, "简介");
  EXPECT_EQ(read.lableIds, "1,");
  EXPECT_EQ(read.CostTypes, "2,");
  EXPECT_EQ(read.CategoryIds, "8,9,");
  EXPECT_EQ(read.spell, "s");
  EXPECT_EQ(read.twoCategoryIds, "81,");
  EXPECT_TRUE(read.collectStatus);
  EXPECT_EQ(read.oneCategoryName, "玄幻");
  EXPECT_EQ(read.twoCategoryName, "");
  EXPECT_EQ(read.channelType, "1");
  EXPECT_EQ(log.Count(LogLevel::Debug), 0u);
}

TEST(Data_Read, WithoutSpellKeepsWhatItReadBeforeAndSaysWhy) {
  auto detail = ReadDetail();
  detail.erase("spell");
  LogCapture log;
  ParsedJson json(detail.dump());
  Data_Read read(json.Root());
  EXPECT_EQ(read.Id, "FC201");
  EXPECT_EQ(read.recordId, "201");
  EXPECT_EQ(read.Name, "书");
  EXPECT_EQ(read.Author, "作者");
  EXPECT_EQ(read.CoverUrl, "c.png");
  EXPECT_EQ(read.Synopsis, "简介");
  EXPECT_EQ(read.lableIds, "1,");
  EXPECT_EQ(read.CostTypes, "2,");
  EXPECT_EQ(read.CategoryIds, "8,9,");
  EXPECT_EQ(read.spell, "");
  EXPECT_EQ(read.twoCategoryIds, "");
  EXPECT_FALSE(read.collectStatus);
  EXPECT_EQ(read.oneCategoryName, "");
  EXPECT_EQ(read.channelType, "");
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "spell")) << "the reason goes to the debug log";
}

// Where the filling stops decides which fields are set; the members are read from "id" on.
struct StopCase {
  const char* label;
  const char* member;
  const char* value;  // JSON, or nullptr to remove it
  const char* recordId;
  const char* Id;
  const char* channelType;
};

class Data_ReadStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(Data_ReadStops, AtTheFirstMemberItCannotRead) {
  const StopCase& c = GetParam();
  auto detail = ReadDetail();
  if (c.value == nullptr) {
    detail.erase(c.member);
  } else {
    detail[c.member] = nlohmann::ordered_json::parse(c.value);
  }
  LogCapture log;
  ParsedJson json(detail.dump());
  Data_Read read(json.Root());
  EXPECT_EQ(read.recordId, c.recordId);
  EXPECT_EQ(read.Id, c.Id);
  EXPECT_EQ(read.channelType, c.channelType);
  EXPECT_EQ(log.Count(LogLevel::Debug), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Members, Data_ReadStops,
    ::testing::Values(StopCase{"NoIdKeepsNothing", "id", nullptr, "", "", ""},
                      StopCase{"NullFictionCodeLeavesNoCode", "fictionCode", "null", "201", "", ""},
                      StopCase{"NullCollectStatus", "collectStatus", "null", "201", "FC201", ""},
                      StopCase{"NoChannelTypeKeepsTheRest", "channelType", nullptr, "201", "FC201", ""}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(Data_Read, IsBuiltFromAnythingWithoutRaising) {
  LogCapture log;
  for (const char* text : {"null", "[]", R"("书")", "{}"}) {
    ParsedJson json(text);
    Data_Read read(json.Root());
    EXPECT_EQ(read.recordId, "") << text;
  }
  EXPECT_EQ(log.Count(LogLevel::Debug), 4u);
}

TEST(Data_ReadContent, ReadsAChapterWithItsIndex) {
  ParsedJson json(R"({"id":"5","itemCode":"IC5","name":"第一章","contentUrl":"http://x/1.txt"})");
  Data_ReadContent chapter(json.Root(), 3);
  EXPECT_EQ(chapter.recordId, "5");
  EXPECT_EQ(chapter.Id, "IC5");
  EXPECT_EQ(chapter.Name, "第一章");
  EXPECT_EQ(chapter.ContentUrl, "http://x/1.txt");
  EXPECT_EQ(chapter.M_Index, 3);
}

TEST(Data_ReadContent, KeepsItsIndexAndWhatItReadWhenAMemberIsMissing) {
  LogCapture log;
  ParsedJson json(R"({"id":5,"itemCode":"IC5","contentUrl":"u"})");
  Data_ReadContent chapter(json.Root(), 2);
  EXPECT_EQ(chapter.M_Index, 2);
  EXPECT_EQ(chapter.recordId, "5");
  EXPECT_EQ(chapter.Id, "IC5");
  EXPECT_EQ(chapter.Name, "");
  EXPECT_EQ(chapter.ContentUrl, "") << "the filling stops at the missing name";
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "name"));
}

}  // namespace
}  // namespace mirel
