// The demo catalogue loader: rows into the store once, texts into files, and clear errors for a
// broken source that leave the store as it was.

#include "server/DemoCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ServerFixture.h"
#include "platform/log/Log.h"
#include "server/Schema.h"

namespace mirel {
namespace {

// Adds no settings: the tests read what the fixture's server holds after its start, in the store
// through Context().Data() or over HTTP.
class DemoCatalogueTest : public ServerFixture {};

TEST_F(DemoCatalogueTest, FirstStartFillsEveryPageOfTheCatalogue) {
  struct Case {
    const char* sql;
    int64_t atLeast;
  };
  // These are lower bounds, so the catalogue can grow without a change here. Each statement yields
  // one number; the inner SELECT counts the episodes of one film, so a film counts when its own
  // list is long enough.
  const Case cases[] = {
      {"SELECT COUNT(*) FROM films", 40},
      {"SELECT COUNT(DISTINCT channel_type) FROM films", 4},
      {"SELECT COUNT(*) FROM films f WHERE (SELECT COUNT(*) FROM episodes e WHERE e.teleplay_code = f.teleplay_code) > 1", 10},
      // Long series, whose episode list pages; one of them listed by episode name.
      {"SELECT COUNT(*) FROM films f WHERE (SELECT COUNT(*) FROM episodes e WHERE e.teleplay_code = f.teleplay_code) >= 40", 3},
      {"SELECT COUNT(*) FROM films f WHERE show_content_name = '1' AND "
       "(SELECT COUNT(*) FROM episodes e WHERE e.teleplay_code = f.teleplay_code) >= 40", 1},
      {"SELECT COUNT(*) FROM fictions", 12},
      {"SELECT COUNT(*) FROM songs", 50},
      {"SELECT COUNT(DISTINCT substr(spell, 1, 1)) FROM singers", 6},
      {"SELECT COUNT(*) FROM apps WHERE package_name LIKE 'com.%'", 12},
      {"SELECT COUNT(DISTINCT plate_location) FROM home_recommends", 4},
      {"SELECT COUNT(*) FROM home_recommends WHERE plate_location = 1 AND location = 1", 5},
      {"SELECT COUNT(DISTINCT content_type) FROM home_recommends", 6},
      {"SELECT COUNT(*) FROM categories WHERE levels = 2", 10},
      {"SELECT COUNT(*) FROM specials", 4},
      {"SELECT COUNT(*) FROM messages", 3},
  };
  for (const Case& c : cases)
    EXPECT_GE(std::get<int64_t>(Context().Data().Scalar(c.sql)), c.atLeast) << c.sql;
}

TEST_F(DemoCatalogueTest, LyricAndChapterTextsAreServedFromTheStoreWithNoFileWritten) {
  // Checked before the requests, and before the test puts a file of its own at this path.
  EXPECT_FALSE(std::filesystem::exists(Context().MediaDir() / "lrc" / "song_012.lrc"));
  EXPECT_FALSE(std::filesystem::exists(Context().MediaDir() / "chapters"));
  auto lyric = Client().Get("/files/lrc/song_012.lrc");
  ASSERT_TRUE(lyric);
  EXPECT_EQ(lyric->status, 200);
  EXPECT_EQ(lyric->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_NE(lyric->body.find("[00:01.00]"), std::string::npos);
  auto chapter = Client().Get("/files/chapters/book_004_002.txt");
  ASSERT_TRUE(chapter);
  EXPECT_EQ(chapter->status, 200);
  EXPECT_NE(chapter->body.find("第2章"), std::string::npos);
  // Byte ranges of a stored text, as of a file.
  auto part = Client().Get("/files/lrc/song_012.lrc", {{"Range", "bytes=1-4"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  // Both ends of a range count: 1-4 is four bytes, starting with the second.
  EXPECT_EQ(part->body, lyric->body.substr(1, 4));
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 1-4/" + std::to_string(lyric->body.size()));
  // A file in the media place comes first: an operator may replace a text there.
  std::filesystem::create_directories(Context().MediaDir() / "lrc");
  // The stream is a temporary and closes at the end of this statement, so the whole text is
  // written before the next request.
  std::ofstream(Context().MediaDir() / "lrc" / "song_012.lrc") << "[00:00.00]replaced\n";
  auto replaced = Client().Get("/files/lrc/song_012.lrc");
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->body, "[00:00.00]replaced\n");
  auto missing = Client().Get("/files/lrc/no_such_song.lrc");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST_F(DemoCatalogueTest, EveryPictureAndClipOfTheCatalogueIsInTheMediaManifest) {
  std::ifstream in(std::filesystem::path(MIREL_ASSETS_DIR) / "demo" / "media.json");
  Json manifest = Json::parse(in);
  std::set<std::string> files;
  for (const Json& entry : manifest) files.insert(entry["file"].get<std::string>());
  // UNION drops duplicates, so a picture shared by several rows is looked up once. Episode
  // addresses that do not start with clips/ are left out.
  const char* sql =
      "SELECT poster FROM films UNION SELECT cover FROM fictions UNION SELECT icon FROM apps "
      "UNION SELECT poster FROM singers UNION SELECT poster FROM songs UNION SELECT content_url FROM songs "
      "UNION SELECT cover FROM specials UNION SELECT background FROM specials UNION SELECT img FROM home_recommends "
      "UNION SELECT img FROM recommends UNION SELECT img FROM prefecture_contents UNION SELECT img FROM special_contents "
      "UNION SELECT positive_url FROM episodes WHERE positive_url LIKE 'clips/%'";
  for (const StoreRow& row : Context().Data().Query(sql)) EXPECT_TRUE(files.count(row.Text(0))) << row.Text(0);
  // Whatever positive_url says, an episode must have a clip named after its film's id and its own
  // sort: film 7, episode 2 gives clips/film_007_02.mp4.
  for (const StoreRow& row : Context().Data().Query(
           "SELECT f.id, e.sort FROM episodes e JOIN films f ON f.teleplay_code = e.teleplay_code")) {
    const std::string clip = fmt::format("clips/film_{:03}_{:02}.mp4", row.Int(0), row.Int(1));
    EXPECT_TRUE(files.count(clip)) << clip;
  }
}

TEST(DemoCatalogueLoadTest, BrokenSourcesNameTheProblemAndStoreNothing) {
  std::string dir = (std::filesystem::temp_directory_path() / "mirel-demo-load-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it gets the string's own buffer.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  struct Case {
    const char* text;
    const char* error;
  };
  // In the last two cases the first message is valid and the second is not. Rows are counted from
  // 0, so the bare number 7 is row 1, and the repeated id is caught by the database, whose UNIQUE
  // error must reach the caller.
  const Case cases[] = {
      {"{", "not a JSON object"},
      {R"({"tokens":[]})", "unknown table \"tokens\""},
      {R"({"films":{}})", "must be an array"},
      {R"({"messages":[{"id":1,"content":"a","interval_time":5,"sort":1,"secret":"x"}]})", "unknown member \"secret\""},
      {R"({"messages":[{"id":1,"content":"a","interval_time":5,"sort":1}, 7]})", "row 1 is not an object"},
      {R"({"messages":[{"id":1,"content":"a","interval_time":5,"sort":1},{"id":1,"content":"b","interval_time":5,"sort":2}]})", "UNIQUE"},
  };
  for (const Case& c : cases) {
    // A new store in memory for each case, so rows of one cannot hide or cause a failure in the
    // next.
    SqliteStore store(":memory:");
    CreateSchema(store);
    std::filesystem::path file = std::filesystem::path(dir) / "catalogue.json";
    std::ofstream(file) << c.text;
    try {
      DemoCatalogue::Load(store, file);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // Zero even where row 0 was valid: a load that fails part way must leave none of its rows
    // behind.
    EXPECT_EQ(std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM messages")), 0) << c.text;
  }
  std::filesystem::remove_all(dir);
}

// Points the server at a folder that does not exist. This does not stop the start, unlike the
// broken sources above, which make Load throw.
class MissingCatalogueTest : public ServerFixture {
 protected:
  void Configure(ServerSettings& settings) override { settings.demoDir = DataDir() / "no-such-folder"; }
};

TEST_F(MissingCatalogueTest, ServerStartsWithAnEmptyCatalogueAndAnswersEmptyPages) {
  Json reply = PostJson("/api/open/portal/v1/teleplay/getTeleplayVoPaged", R"({"condition":{},"pageNo":1,"pageSize":10})");
  EXPECT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["data"]["totalCount"], 0);
  // An empty result is still a success with an array in it, not null, so clients can walk it
  // without a special case.
  EXPECT_TRUE(reply["data"]["data"].is_array());
}

}  // namespace
}  // namespace mirel
