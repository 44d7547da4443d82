#include "server/Store.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { store.ExecScript("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, score REAL)"); }
  Store store{":memory:"};
};

TEST_F(StoreTest, ValuesTravelAsParametersNotAsSql) {
  const std::string hostile = "x'); DROP TABLE t; --";
  store.Exec("INSERT INTO t(name) VALUES(?)", {hostile});
  auto rows = store.Query("SELECT name FROM t WHERE name = ?", {hostile});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Text(0), hostile);
}

TEST_F(StoreTest, RowAccessorsTurnNullIntoEmptyAndZero) {
  store.Exec("INSERT INTO t(id, name, score) VALUES(7, NULL, 2.5)");
  auto rows = store.Query("SELECT id, name, score FROM t");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Int(0), 7);
  EXPECT_EQ(rows[0].Text(0), "7");
  EXPECT_TRUE(rows[0].IsNull(1));
  EXPECT_EQ(rows[0].Text(1), "");
  EXPECT_EQ(rows[0].Int(1), 0);
  EXPECT_EQ(rows[0].Text(2), "2.5");
}

TEST_F(StoreTest, FailedTransactionLeavesNothingBehind) {
  EXPECT_THROW(store.Transaction([&] {
    store.Exec("INSERT INTO t(name) VALUES(?)", {std::string("a")});
    store.Exec("INSERT INTO missing_table VALUES(1)");
  }),
               StoreError);
  EXPECT_EQ(std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM t")), 0);
  store.Transaction([&] { store.Exec("INSERT INTO t(name) VALUES(?)", {std::string("b")}); });
  EXPECT_EQ(std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM t")), 1);
}

TEST_F(StoreTest, NestedTransactionRollsBackOnlyItsOwnWork) {
  store.Transaction([&] {
    store.Exec("INSERT INTO t(name) VALUES('outer')");
    EXPECT_THROW(store.Transaction([&] {
      store.Exec("INSERT INTO t(name) VALUES('inner')");
      throw StoreError("inner work failed");
    }),
                 StoreError);
    store.Transaction([&] { store.Exec("INSERT INTO t(name) VALUES('second inner')"); });
  });
  std::vector<std::string> names;
  for (const StoreRow& row : store.Query("SELECT name FROM t ORDER BY id")) names.push_back(row.Text(0));
  EXPECT_EQ(names, (std::vector<std::string>{"outer", "second inner"}));
}

TEST_F(StoreTest, ErrorsNameTheStatementButNotTheValues) {
  try {
    store.Exec("INSERT INTO t(id, name) VALUES(?, ?)", {int64_t{1}, std::string("secret-value")});
    store.Exec("INSERT INTO t(id, name) VALUES(?, ?)", {int64_t{1}, std::string("secret-value")});
    FAIL() << "duplicate key accepted";
  } catch (const StoreError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("INSERT INTO t"), std::string::npos);
    EXPECT_EQ(what.find("secret-value"), std::string::npos);
  }
}

}  // namespace
}  // namespace mirel
