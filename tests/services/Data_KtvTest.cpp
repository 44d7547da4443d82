#include "services/Data_Ktv.h"

#include <gtest/gtest.h>

#include "ParsedJson.h"
#include "platform/json/JsonError.h"

namespace mirel {
namespace {

TEST(Data_Ktv, ReadsEveryMemberAsSafeText) {
  ParsedJson json(R"({"id":301,"name":"歌","singer":"歌手","posterUrl":"p","lyricUrl":"l.lrc","contentUrl":"c.mp4",
                      "lableIds":null,"costTypes":"1,","categoryIds":"5,","collectStatus":"1","channelType":2})");
  Data_Ktv song(json.Root());
  EXPECT_EQ(song.Id, "301");
  EXPECT_EQ(song.Name, "歌");
  EXPECT_EQ(song.Singer, "歌手");
  EXPECT_EQ(song.PosterUrl, "p");
  EXPECT_EQ(song.LyricUrl, "l.lrc");
  EXPECT_EQ(song.ContentUrl, "c.mp4");
  EXPECT_EQ(song.LableIds, "");
  EXPECT_EQ(song.CostTypes, "1,");
  EXPECT_EQ(song.CategoryIds, "5,");
  EXPECT_TRUE(song.collectStatus);
  EXPECT_EQ(song.channelType, "2");
}

TEST(Data_Ktv, NullCollectStatusIsNotCollected) {
  ParsedJson json(R"({"id":1,"name":"","singer":"","posterUrl":"","lyricUrl":"","contentUrl":"","lableIds":"",
                      "costTypes":"","categoryIds":"","collectStatus":null,"channelType":""})");
  EXPECT_FALSE(Data_Ktv(json.Root()).collectStatus);
}

TEST(Data_Ktv, RefusesASongWithoutLyricMember) {
  ParsedJson json(R"({"id":1,"name":"","singer":"","posterUrl":"","contentUrl":"","lableIds":"",
                      "costTypes":"","categoryIds":"","collectStatus":"0","channelType":""})");
  EXPECT_THROW(Data_Ktv song(json.Root()), JsonError);
}

}  // namespace
}  // namespace mirel
