// The list queries filter and order against the store: categories, second levels, areas, years,
// cost types, initials, orderings and paging.

#include <gtest/gtest.h>

#include <set>

#include "ServerFixture.h"

namespace mirel {
namespace {

// The tests send JSON requests through the fixture and compare the replies with SQL run directly
// on the same store. Most expected values are therefore computed from the stored rows, and only a
// few, such as the total of 96 films, are fixed numbers that must follow the demo data.
class CatalogueQueryTest : public ServerFixture {
 protected:
  // Every id a film list query answers (all pages of the size given).
  Json Films(const std::string& condition, const std::string& paging = R"("pageNo":1,"pageSize":100)") {
    // Both arguments are spliced in as raw JSON text: the condition must be a complete value,
    // while the paging is bare members without braces. The whole reply is returned, so callers can
    // read the code and total as well as the rows.
    return PostJson("/api/open/portal/v1/teleplay/getTeleplayVoPaged", R"({"condition":)" + condition + "," + paging + "}");
  }
  // std::get throws when the scalar holds something other than an integer, so this suits COUNT
  // queries and not text or real columns.
  int64_t Count(const std::string& sql, const std::vector<StoreValue>& values = {}) {
    return std::get<int64_t>(Context().Data().Scalar(sql, values));
  }
};

TEST_F(CatalogueQueryTest, FilmFiltersMatchTheStoredFilms) {
  struct Case {
    const char* condition;
    const char* sql;  // the same filter over the films table
  };
  // Category and cost type columns keep a trailing comma, so the request value "6" is matched by
  // the stored text '6,'. A value such as "2016ago" is an upper bound with no lower one. Null
  // members and the unknown member "xxx" must leave the list unfiltered. The member "spell" works
  // in two ways: "xh" is a case-insensitive prefix of the stored initials, and "城市" is searched
  // for anywhere in the name.
  const Case cases[] = {
      {R"({"categoryId":"6"})", "SELECT COUNT(*) FROM films WHERE category_ids = '6,'"},
      {R"({"categoryId":"1","towCategoryId":"2"})", "SELECT COUNT(*) FROM films WHERE category_ids = '1,' AND two_category_ids = '2,'"},
      {R"({"region":"日本"})", "SELECT COUNT(*) FROM films WHERE region = '日本'"},
      {R"({"costTypes":"1"})", "SELECT COUNT(*) FROM films WHERE cost_types = '1,'"},
      {R"({"showEpoch":"2020"})", "SELECT COUNT(*) FROM films WHERE show_epoch = '2020'"},
      {R"({"startShowEpoch":"2018","endShowEpoch":"2021"})", "SELECT COUNT(*) FROM films WHERE show_epoch BETWEEN '2018' AND '2021'"},
      {R"({"endShowEpoch":"2016ago"})", "SELECT COUNT(*) FROM films WHERE show_epoch <= '2016'"},
      {R"({"xxx":"","categoryId":null,"costTypes":null})", "SELECT COUNT(*) FROM films"},
      {R"({"spell":"xh"})", "SELECT COUNT(*) FROM films WHERE spell LIKE 'XH%'"},
      {R"({"spell":"城市"})", "SELECT COUNT(*) FROM films WHERE name LIKE '%城市%'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    Json reply = Films(c.condition);
    ASSERT_EQ(reply["code"], 0) << reply.dump();
    int64_t expected = Count(c.sql);
    // Without this check a filter that matches nothing would pass with zero on both sides.
    EXPECT_GT(expected, 0) << "the demo catalogue should exercise this filter";
    EXPECT_EQ(reply["data"]["totalCount"], expected);
    // The default page size of 100 exceeds the 96 films of the catalogue, so one page must hold as
    // many rows as the total says.
    EXPECT_EQ(static_cast<int64_t>(reply["data"]["data"].size()), expected);
  }
}

TEST_F(CatalogueQueryTest, HotAndHighScoreListsAreOrderedByPlaysAndGrade) {
  struct Case {
    const char* amountOfPlay;
    const char* sql;
  };
  // The id is the second sort key because films with equal plays or grades would otherwise come in
  // no fixed order. The limit of 24 equals the page size requested below.
  const Case cases[] = {{"1", "SELECT id FROM films WHERE category_ids = '1,' ORDER BY play_amount DESC, id LIMIT 24"},
                        {"2", "SELECT id FROM films WHERE category_ids = '1,' ORDER BY grade DESC, id LIMIT 24"}};
  for (const Case& c : cases) {
    Json reply = Films(std::string(R"({"amountOfPlay":")") + c.amountOfPlay + R"(","categoryId":"1"})",
                       R"("pageNo":1,"pageSize":24)");
    std::vector<int64_t> got, expected;
    for (const Json& item : reply["data"]["data"]) got.push_back(item["id"]);
    for (const StoreRow& row : Context().Data().Query(c.sql)) expected.push_back(row.Int(0));
    // Comparing vectors checks the order as well as the members; a set would hide a wrong sort.
    EXPECT_EQ(got, expected) << "amountOfPlay " << c.amountOfPlay;
  }
}

TEST_F(CatalogueQueryTest, PagesSplitTheListWithoutGapsOrRepeats) {
  std::set<int64_t> seen;
  int64_t total = 0;
  // With 96 films and 9 to a page, pages 1 to 10 hold 90 films and page 11 holds the remaining 6.
  // Odd pages send numbers under "pageNo", even pages send strings under "pageIndex", so both
  // spellings take part in one walk over the list.
  for (int page = 1; page <= 11; ++page) {
    // The page member may be "pageNo" or "pageIndex", a number or a string.
    std::string paging = page % 2 ? R"("pageNo":)" + std::to_string(page) + R"(,"pageSize":9)"
                                  : R"("pageIndex":")" + std::to_string(page) + R"(","pageSize":"9")";
    Json reply = Films("{}", paging);
    total = reply["data"]["totalCount"];
    // The second member of the insert result is false for an id already seen, which exposes a film
    // repeated on two pages.
    for (const Json& item : reply["data"]["data"]) EXPECT_TRUE(seen.insert(item["id"].get<int64_t>()).second);
  }
  EXPECT_EQ(total, 96);
  EXPECT_EQ(seen.size(), 96u);
  // Page 12 would begin after 99 films, past the end. It must still report the full total with an
  // empty array, not a refusal.
  Json beyond = Films("{}", R"("pageNo":12,"pageSize":9)");
  EXPECT_EQ(beyond["data"]["totalCount"], 96);
  EXPECT_TRUE(beyond["data"]["data"].empty());
}

TEST_F(CatalogueQueryTest, CategoryTreeAnswersLevelsAndChildrenPerKind) {
  auto categories = [&](const std::string& condition) {
    return PostJson("/api/open/portal/v1/category/TCategoryVoListAndPage",
                    R"({"condition":)" + condition + R"(,"pageNo":1,"pageSize":100})");
  };
  // The empty "name" and "oneCategoryId" count as no filter, just as if they were left out.
  Json top = categories(R"({"categoryType":"1","name":"","oneCategoryId":"","levels":"1"})");
  ASSERT_EQ(top["data"]["totalCount"], 4);
  for (const Json& c : top["data"]["data"]) {
    EXPECT_EQ(c["levels"], "1");
    EXPECT_EQ(c["pid"], "0");
  }
  // Ids are numbers in the reply but "pid" is text, so the id is converted once and serves both as
  // the filter and as the expected value.
  std::string firstId = std::to_string(top["data"]["data"][0]["id"].get<int64_t>());
  Json children = categories(R"({"categoryType":"1","pid":")" + firstId + R"("})");
  // A category without children would leave the loop below with nothing to check.
  ASSERT_GT(children["data"]["totalCount"].get<int>(), 0);
  for (const Json& c : children["data"]["data"]) EXPECT_EQ(c["pid"], firstId);
  // The two karaoke category types answer the same tree; apps have their own path.
  EXPECT_EQ(categories(R"({"categoryType":"3"})")["data"], categories(R"({"categoryType":"5"})")["data"]);
  Json apps = PostJson("/api/open/portal/v1/app/getAppCategoryList", R"({"condition":{"categoryType":"4"},"pageNo":1,"pageSize":100})");
  EXPECT_EQ(apps["data"]["totalCount"], Count("SELECT COUNT(*) FROM categories WHERE kind = 4"));
  // A category type outside the known kinds is refused with code 400 instead of giving an empty
  // page.
  EXPECT_EQ(categories(R"({"categoryType":"9"})")["code"], 400);
}

TEST_F(CatalogueQueryTest, SingersFilterByInitialAndHotSortLimitsToTheMostPopular) {
  // The page size does not matter for this check, since "totalCount" counts all matches and not
  // the rows on the page.
  Json byLetter = PostJson("/api/open/portal/v1/singer/singerProtalPage",
                           R"({"pageSize":1000,"pageNo":1,"condition":{"spell":"L","twoCategoryId":"","hotSort":0}})");
  ASSERT_EQ(byLetter["code"], 0);
  EXPECT_EQ(byLetter["data"]["totalCount"], Count("SELECT COUNT(*) FROM singers WHERE spell LIKE 'L%'"));
  // With "hotSort" set to 1 and an empty initial, the page must be the six singers with the
  // highest "hot" value, ties going to the lower id.
  Json hot = PostJson("/api/open/portal/v1/singer/singerProtalPage",
                      R"({"pageSize":6,"pageNo":1,"condition":{"spell":"","twoCategoryId":"","hotSort":1}})");
  std::vector<int64_t> got, expected;
  for (const Json& s : hot["data"]["data"]) got.push_back(s["id"]);
  for (const StoreRow& r : Context().Data().Query("SELECT id FROM singers ORDER BY hot DESC, id LIMIT 6")) expected.push_back(r.Int(0));
  EXPECT_EQ(got, expected);
}

TEST_F(CatalogueQueryTest, SingerCategoryFilterAcceptsEitherLevelOfTheKaraokeTree) {
  // The category is always sent as "twoCategoryId", whichever level of the tree it belongs to, so
  // the server has to work out the level itself.
  auto singers = [&](const std::string& category) {
    Json body = {{"pageSize", 1000}, {"pageNo", 1}, {"condition", {{"spell", ""}, {"twoCategoryId", category}, {"hotSort", 0}}}};
    return PostJson("/api/open/portal/v1/singer/singerProtalPage", body.dump())["data"]["totalCount"].get<int64_t>();
  };
  for (const StoreRow& top : Context().Data().Query("SELECT id FROM categories WHERE kind = 3 AND levels = 1")) {
    // Singers are stored with the id of a top category. A child category must therefore give the
    // same count as its parent, which is why the inner loop reuses this expected value.
    int64_t expected = Count("SELECT COUNT(*) FROM singers WHERE category_id = ?", {top.Int(0)});
    EXPECT_GT(expected, 0);
    EXPECT_EQ(singers(top.Text(0)), expected);
    for (const StoreRow& child : Context().Data().Query("SELECT id FROM categories WHERE pid = ?", {top.Int(0)}))
      EXPECT_EQ(singers(child.Text(0)), expected) << "child " << child.Text(0);
  }
  EXPECT_EQ(singers("1"), 0);  // a film category holds no singers
}

TEST_F(CatalogueQueryTest, EpisodeAddressesFollowTheMediaKind) {
  // Film 1 plays directly ("2"), film 5 is a web player code ("3"), film 9 a web player address
  // ("4"), film 6 is resolved by the host ("1").
  const std::string base = Context().PublicBase();
  struct Case {
    const char* teleplayCode;
    std::string contentCode;
  };
  // Two results are full addresses built on the public base, the third is a bare code, and the
  // fourth is a relative path that gets no base in front.
  const Case cases[] = {{"TP0001", base + "/files/clips/film_001_01.mp4"},
                        {"TP0005", "film_005_01"},
                        {"TP0009", base + "/index?video=film_009_01"},
                        {"TP0006", "clips/film_006_01.m3u8"}};  // streamed as HLS
  for (const Case& c : cases) {
    Json episodes = PostJson("/api/open/portal/v1/filmsContent/getFilmsContentVoPaged",
                             std::string(R"({"condition":{"teleplayCode":")") + c.teleplayCode + R"("},"pageNo":1,"pageSize":1000})");
    ASSERT_GT(episodes["data"]["totalCount"].get<int>(), 0) << c.teleplayCode;
    // Both members must carry the same value, so a client may read either one.
    EXPECT_EQ(episodes["data"]["data"][0]["contentCode"], c.contentCode) << c.teleplayCode;
    EXPECT_EQ(episodes["data"]["data"][0]["positiveUrl"], c.contentCode) << c.teleplayCode;
  }
}

TEST_F(CatalogueQueryTest, PicturesAndTextsHaveAbsoluteAddresses) {
  const std::string base = Context().PublicBase() + "/files/";
  Json film = Get("/api/open/portal/v1/teleplay/getTeleplayInfo/1");
  // The public base and the "/files/" prefix must be added before a picture path is sent, giving
  // an address usable without knowing the server's layout.
  EXPECT_EQ(film["data"]["posterUrl"], base + "posters/film_001.jpg");
  Json chapters = PostJson("/api/open/portal/v1/fictionContent/getFictionContentPaged",
                           R"({"condition":{"fictionCode":"FC0001"},"pageNo":1,"pageSize":1000})");
  EXPECT_EQ(chapters["data"]["data"][0]["contentUrl"], base + "chapters/book_001_001.txt");
}

TEST_F(CatalogueQueryTest, GradesReadAsDecimalTextWithOneDecimal) {
  Context().Data().Exec("UPDATE films SET grade = 7 WHERE id = 10");
  // 8.25 is exact in binary and so a true tie between 8.2 and 8.3. The expected "8.2" agrees with
  // rounding half to even, not half up. The whole number 7 must keep its decimal and read "7.0".
  Context().Data().Exec("UPDATE films SET grade = 8.25 WHERE id = 11");
  EXPECT_EQ(Get("/api/open/portal/v1/teleplay/getTeleplayInfo/10")["data"]["grade"], "7.0");
  EXPECT_EQ(Get("/api/open/portal/v1/teleplay/getTeleplayInfo/11")["data"]["grade"], "8.2");
}

TEST_F(CatalogueQueryTest, UnknownRecordsAreRefusedWithNotFound) {
  const char* paths[] = {"/api/open/portal/v1/teleplay/getTeleplayInfo/999", "/api/open/portal/v1/fiction/getFictionInfo/999",
                         "/api/open/portal/v1/app/TApp/999", "/api/open/portal/v1/special/getSpecialInfo/999",
                         "/api/open/portal/v1/portableMusic/getPortableMusicInfo/999", "/api/open/portal/v1/singer/info/NOBODY"};
  for (const char* path : paths) {
    Json reply = Get(path);
    // The HTTP status stays 200 for a missing record; the refusal is carried by "code" in the
    // body, with null data.
    EXPECT_EQ(lastStatus_, 200) << path;
    EXPECT_EQ(reply["code"], 404) << path;
    EXPECT_TRUE(reply["data"].is_null()) << path;
  }
  // A list query under an unknown film is no refusal: it answers an empty page with a total of 0.
  Json episodes = PostJson("/api/open/portal/v1/filmsContent/getFilmsContentVoPaged",
                           R"({"condition":{"teleplayCode":"TP9999"},"pageNo":1,"pageSize":1000})");
  EXPECT_EQ(episodes["data"]["totalCount"], 0);
}

}  // namespace
}  // namespace mirel
