/*
 * Checks how the JSON body of a list request turns into page numbers, filters and SQL conditions.
 * Bodies go through PageQuery::Parse and are read back through the page getters and filters.
 * SqlWhere is checked first by its text and bound values, then by the rows it selects from an
 * in-memory SQLite table.
 */
#include "server/PageQuery.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(PageQueryTest, PageMembersMayBeNumbersOrTextAndEitherName) {
  struct Case {
    const char* body;
    int64_t pageNo;
    int64_t pageSize;
  };
  const Case cases[] = {
      {R"({"condition":{},"pageNo":2,"pageSize":20})", 2, 20},
      {R"({"condition":{},"pageIndex":3,"pageSize":5})", 3, 5},
      {R"({"condition":{"watchType":"1"},"pageNo":"1","pageSize":"1000"})", 1, 1000},
      {R"({"pageIndex":1,"pageSize":100})", 1, 100},
      {R"({"condition":""})", 1, 20},
  };
  for (const Case& c : cases) {
    std::string error;
    auto q = PageQuery::Parse(Json::parse(c.body), error);
    ASSERT_TRUE(q) << c.body << ": " << error;
    EXPECT_EQ(q->PageNo(), c.pageNo) << c.body;
    EXPECT_EQ(q->PageSize(), c.pageSize) << c.body;
    // Pages count from 1, so page 3 of 5 rows starts at offset 10.
    EXPECT_EQ(q->Offset(), (c.pageNo - 1) * c.pageSize);
  }
}

TEST(PageQueryTest, FiltersTreatNullAndEmptyAsAbsent) {
  std::string error;
  auto q = PageQuery::Parse(
      Json::parse(R"({"condition":{"a":null,"b":"","c":"x","d":5,"e":" 7","status":0},"pageNo":1,"pageSize":10})"), error);
  ASSERT_TRUE(q);
  EXPECT_FALSE(q->Filter("a"));
  EXPECT_FALSE(q->Filter("b"));
  EXPECT_FALSE(q->Filter("missing"));
  EXPECT_EQ(q->Filter("c"), "x");
  EXPECT_EQ(q->Filter("d"), "5");
  EXPECT_EQ(q->IntFilter("d"), 5);
  EXPECT_FALSE(q->IntFilter("e"));  // not a plain integer
  // Zero has to survive as a filter value; a test for truth would lose it.
  EXPECT_EQ(q->IntFilter("status"), 0);
}

TEST(SqlWhereTest, ValuesAreBoundAndLikeWildcardsAreEscaped) {
  SqlWhere where;
  where.AddIdInList("category_ids", "5");
  where.AddSpellOrName("spell", "name", "a%_");
  EXPECT_EQ(where.Sql().find("5"), std::string::npos);
  EXPECT_EQ(where.Sql().find("a%"), std::string::npos);
  ASSERT_EQ(where.Values().size(), 3u);
  // The commas on both sides keep 5 from matching inside 15.
  EXPECT_EQ(std::get<std::string>(where.Values()[0]), "%,5,%");
  EXPECT_EQ(std::get<std::string>(where.Values()[1]), "a\\%\\_%");

  SqliteStore store(":memory:");
  store.ExecScript("CREATE TABLE t(category_ids TEXT, spell TEXT, name TEXT)");
  store.Exec("INSERT INTO t VALUES('15,', 'A', 'x'), ('5,', 'AB', 'y'), ('3,5,', 'A%_Z', 'z')");
  SqlWhere byId;
  byId.AddIdInList("category_ids", "5");
  EXPECT_EQ(std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM t" + byId.Sql(), byId.Values())), 2);  // not "15,"
  SqlWhere bySpell;
  bySpell.AddSpellOrName("spell", "name", "a%_");
  // 'A%_Z' matches whatever the letter case. Unescaped, the pattern a%_% would take 'AB' as well
  // and count 2.
  EXPECT_EQ(std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM t" + bySpell.Sql(), bySpell.Values())), 1);
}

}  // namespace
}  // namespace mirel
