// The karaoke records read by member name, and how the song lists know a song by each of them.
#include <gtest/gtest.h>

#include <string>

#include "../ParsedJson.h"
#include "platform/json/JsonError.h"
#include "services/ktv/Datum.h"
#include "services/ktv/KTVData.h"
#include "services/ktv/KTVRecord.h"
#include "services/ktv/LikeMusic.h"
#include "services/ktv/Music.h"
#include "services/ktv/MusicClick.h"
#include "services/ktv/MusicCount.h"
#include "services/ktv/Search_Singer.h"
#include "services/ktv/Search_Song.h"
#include "services/ktv/SingerContents.h"

namespace mirel::JsonDataDecode {
namespace {

// The extra members carry the point of the test. "Name" differs from "name" in case alone and
// comes after it, so a match that ignored case could leave "wrong case" in place of 歌. The nested
// "extra" object and the number "hot" belong to no member and have to be passed over without an
// error.
TEST(Music, ReadsEachMemberByItsExactNameAndIgnoresTheRest) {
  ParsedJson json(R"({"likeFlag":"1","id":301,"name":"歌","singer":"歌手","singerCode":"s01","contentUrl":"c.mp4",
                      "lyricUrl":"l.lrc","posterUrl":"p","contentCode":"k","channelType":"2",
                      "Name":"wrong case","extra":{"deep":[1,2]},"hot":99})");
  MusicPtr song = Music::FromJson(json.Root());
  EXPECT_EQ(song->likeFlag, "1");
  EXPECT_TRUE(song->Liked());
  EXPECT_EQ(song->id, 301);
  EXPECT_EQ(song->name, "歌");
  EXPECT_EQ(song->singer, "歌手");
  EXPECT_EQ(song->singerCode, "s01");
  EXPECT_EQ(song->contentUrl, "c.mp4");
  EXPECT_EQ(song->lyricUrl, "l.lrc");
  EXPECT_EQ(song->posterUrl, "p");
  EXPECT_EQ(song->contentCode, "k");
  EXPECT_EQ(song->channelType, "2");
}

// Liked() holds for the exact text "1": a missing flag, a null, "0" and even "true" all give
// false. The null row also shows that a text member accepts null without throwing, which a numeric
// id does not.
TEST(Music, WithoutLikeFlagIsNotLiked) {
  for (const char* text : {R"({"id":1})", R"({"id":1,"likeFlag":null})", R"({"id":1,"likeFlag":"0"})",
                           R"({"id":1,"likeFlag":"true"})"}) {
    ParsedJson json(text);
    EXPECT_FALSE(Music::FromJson(json.Root())->Liked()) << text;
  }
}

TEST(SingerContents, ReadsTheSingerAndTheSongs) {
  ParsedJson json(R"({"id":4,"code":"s04","name":"歌手","introduction":"简介","posters":"p.png",
                      "musicList":[{"id":1,"name":"一"},{"id":2,"name":"二","likeFlag":"1"}]})");
  SingerContentsPtr page = SingerContents::FromJson(json.Root());
  EXPECT_EQ(page->id, 4);
  EXPECT_EQ(page->code, "s04");
  EXPECT_EQ(page->introduction, "简介");
  EXPECT_EQ(page->posters, "p.png");
  // Asserted, not expected, because the lines below index musicList[1] and would read past the end
  // of a shorter list.
  ASSERT_EQ(page->musicList.size(), 2u);
  EXPECT_EQ(page->musicList[1]->name, "二");
  EXPECT_TRUE(page->musicList[1]->Liked());
}

// A missing, null or empty musicList all end as an empty vector, so code walking the songs needs
// no separate null case. An object in that place is refused instead, as the MusicListAsObject row
// below shows.
TEST(SingerContents, WithoutOrWithNullMusicListHasNoSongs) {
  for (const char* text : {R"({"id":4,"name":"歌手"})", R"({"id":4,"musicList":null})", R"({"id":4,"musicList":[]})"}) {
    ParsedJson json(text);
    EXPECT_TRUE(SingerContents::FromJson(json.Root())->musicList.empty()) << text;
  }
}

// The ids are all different, so a value taken from the wrong member shows up at once. The song
// comes from id in Music, from musicId in LikeMusic and MusicClick, and from watchId in KTVRecord.
TEST(KtvIdentity, EachRecordNamesItsSongEntryAndSinger) {
  ParsedJson music(R"({"id":11,"singerCode":"a"})");
  ParsedJson liked(R"({"id":21,"musicId":12,"singerCode":"b"})");
  ParsedJson history(R"({"id":31,"watchId":13,"singerCode":"c"})");
  ParsedJson request(R"({"id":41,"musicId":14,"singerCode":"d"})");
  auto m = Music::FromJson(music.Root());
  auto l = LikeMusic::FromJson(liked.Root());
  auto h = KTVRecord::FromJson(history.Root());
  auto r = MusicClick::FromJson(request.Root());
  EXPECT_EQ(m->SongId(), 11);
  EXPECT_EQ(m->EntryId(), -1);
  EXPECT_EQ(m->SingerCode(), "a");
  EXPECT_EQ(l->SongId(), 12);
  // The liked record does carry an id of its own, 21, yet reports -1 like a plain song: code
  // acting on a liked song has to go by SongId(), here 12.
  EXPECT_EQ(l->EntryId(), -1);
  EXPECT_EQ(l->SingerCode(), "b");
  EXPECT_EQ(h->SongId(), 13);
  EXPECT_EQ(h->EntryId(), 31);
  EXPECT_EQ(h->SingerCode(), "c");
  EXPECT_EQ(r->SongId(), 14);
  EXPECT_EQ(r->EntryId(), 41);
  EXPECT_EQ(r->SingerCode(), "d");
}

TEST(KtvRecords, OtherShapesReadTheirMembers) {
  ParsedJson click(R"({"id":1,"musicName":"歌","singer":"s","musicId":2,"likeFlag":"1","singerCode":"c",
                       "channelType":"2","contentCode":"k","topFlag":"1","contentUrl":"u"})");
  auto request = MusicClick::FromJson(click.Root());
  EXPECT_EQ(request->topFlag, "1");
  EXPECT_EQ(request->contentUrl, "u");
  EXPECT_TRUE(request->Liked());

  ParsedJson counts(R"({"clickNum":3,"overNum":1,"likeNum":7})");
  auto count = MusicCount::FromJson(counts.Root());
  EXPECT_EQ(count->clickNum, 3);
  EXPECT_EQ(count->overNum, 1);
  EXPECT_EQ(count->likeNum, 7);
  // musicCount is a static held by value, so this assignment outlives the test; nothing here puts
  // the old counts back.
  KTVData::musicCount = *count;
  EXPECT_EQ(KTVData::musicCount.likeNum, 7);

  ParsedJson singer(R"({"id":5,"code":"s05","name":"歌手","posters":"p","musicList":[]})");
  auto listed = Search_Singer::FromJson(singer.Root());
  EXPECT_EQ(listed->code, "s05");
  EXPECT_EQ(listed->posters, "p");

  ParsedJson song(R"({"id":6,"name":"歌","singer":"s","singerCode":"c","posterUrl":"p"})");
  EXPECT_EQ(Search_Song::FromJson(song.Root())->posterUrl, "p");

  ParsedJson history(R"({"id":7,"watchId":8,"singerCode":"c","singer":"s","likeFlag":"0","name":"歌"})");
  auto record = KTVRecord::FromJson(history.Root());
  EXPECT_EQ(record->name, "歌");
  EXPECT_FALSE(record->Liked());
}

// The lyric value is kept as serialized JSON, whatever its kind. An object comes out as its text,
// and a string keeps its quotes, so l.lrc is stored as seven characters, not five. The second
// input also shows that id, musicId and contentUrl may be absent.
TEST(Datum, TakesAnyLyricValueAsItsJsonText) {
  ParsedJson json(R"({"id":1,"musicId":2,"lyricUrl":{"a":[1]},"contentUrl":"u"})");
  auto datum = Datum::FromJson(json.Root());
  EXPECT_EQ(datum->lyricUrl, R"({"a":[1]})");
  EXPECT_EQ(datum->musicId, 2);
  ParsedJson text(R"({"lyricUrl":"l.lrc"})");
  EXPECT_EQ(Datum::FromJson(text.Root())->lyricUrl, R"("l.lrc")");
}

struct RefusedCase {
  // Becomes the last part of the test's name, where GoogleTest accepts just letters, digits and
  // underscores and wants no duplicates.
  const char* label;
  // Has to be well-formed JSON: it is parsed outside EXPECT_THROW, so the error under test comes
  // from reading the record, not from parsing.
  const char* json;
};

class KtvRecordsRefuse : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(KtvRecordsRefuse, MembersOfTheWrongKind) {
  ParsedJson json(GetParam().json);
  EXPECT_THROW(SingerContents::FromJson(json.Root()), JsonError);
}

// Other members are left out of these rows because absence is allowed, which leaves the wrong kind
// as the sole cause of the throw. A fraction such as 4.5 is refused rather than cut to 4, a null
// id is refused although a null musicList is not, and one bad song fails the whole page instead of
// being dropped from it.
INSTANTIATE_TEST_SUITE_P(Members, KtvRecordsRefuse,
                         ::testing::Values(RefusedCase{"IdAsString", R"({"id":"4"})"},
                                           RefusedCase{"IdNull", R"({"id":null})"},
                                           RefusedCase{"IdFloat", R"({"id":4.5})"},
                                           RefusedCase{"NameAsNumber", R"({"name":12})"},
                                           RefusedCase{"MusicListAsObject", R"({"musicList":{"id":1}})"},
                                           RefusedCase{"SongWithStringId", R"({"musicList":[{"id":"1"}]})"},
                                           RefusedCase{"NotAnObject", R"([])"}),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace mirel::JsonDataDecode
