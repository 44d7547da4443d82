// The store's contract, on each implementation (SQLite and PostgreSQL).

#include "server/Store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "StoreBackends.h"

namespace mirel {
namespace {

class StoreTest : public StoreBackendTest {
 protected:
  bool WithSchema() const override { return false; }
  void SetUp() override {
    StoreBackendTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    const bool pg = Data().Dialect() == StoreDialect::Postgres;
    Data().ExecScript(pg ? "CREATE TABLE t(id BIGSERIAL PRIMARY KEY, name TEXT, score DOUBLE PRECISION, owner BIGINT, "
                           "n BIGINT, UNIQUE(owner, n))"
                         : "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, score REAL, owner INTEGER, n INTEGER, "
                           "UNIQUE(owner, n))");
  }
  int64_t Count(const std::string& where = "1 = 1", const std::vector<StoreValue>& values = {}) {
    return std::get<int64_t>(Data().Scalar("SELECT COUNT(*) FROM t WHERE " + where, values));
  }
};

TEST_P(StoreTest, ValuesTravelAsParametersNotAsSql) {
  const std::string hostile = "x'); DROP TABLE t; -- ? $1 '?'";
  Data().Exec("INSERT INTO t(name) VALUES(?)", {hostile});
  auto rows = Data().Query("SELECT name FROM t WHERE name = ? AND '?' = '?'", {hostile});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Text(0), hostile);
}

TEST_P(StoreTest, RowAccessorsTurnNullIntoEmptyAndZero) {
  Data().Exec("INSERT INTO t(id, name, score) VALUES(7, NULL, 2.5)");
  auto rows = Data().Query("SELECT id, name, score FROM t");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Int(0), 7);
  EXPECT_EQ(rows[0].Text(0), "7");
  EXPECT_TRUE(std::holds_alternative<int64_t>(rows[0].Value(0)));
  EXPECT_TRUE(rows[0].IsNull(1));
  EXPECT_EQ(rows[0].Text(1), "");
  EXPECT_EQ(rows[0].Int(1), 0);
  EXPECT_EQ(rows[0].Text(2), "2.5");
  EXPECT_TRUE(std::holds_alternative<double>(rows[0].Value(2)));
}

TEST_P(StoreTest, NumberedMarksNameTheirValueAndPlainOnesTakeTheNext) {
  Data().Exec("INSERT INTO t(owner, n, name) VALUES(?1, ?2, ?)", {int64_t{4}, int64_t{9}, std::string("later")});
  auto rows = Data().Query("SELECT name FROM t WHERE owner = ?1 AND n = ?2 AND owner + n = ?1 + ?2", {int64_t{4}, int64_t{9}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Text(0), "later");
}

TEST_P(StoreTest, NewIdsComeBackAndUpsertsReportWhatTheyChanged) {
  auto first = Data().Query("INSERT INTO t(owner, n) VALUES(1, 1) RETURNING id");
  auto second = Data().Query("INSERT INTO t(owner, n) VALUES(1, 2) RETURNING id");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_GT(second[0].Int(0), first[0].Int(0));
  EXPECT_EQ(Data().Exec("INSERT INTO t(owner, n) VALUES(1, 1) ON CONFLICT DO NOTHING"), 0);
  EXPECT_EQ(Data().Exec("INSERT INTO t(owner, n, name) VALUES(1, 1, 'b') ON CONFLICT(owner, n) DO UPDATE SET name = excluded.name"), 1);
  EXPECT_EQ(Data().Exec("UPDATE t SET name = 'c' WHERE owner = ?", {int64_t{1}}), 2);
  EXPECT_EQ(Count("name = 'c'"), 2);
  const auto columns = Data().Columns("t");
  EXPECT_EQ(columns, (std::vector<std::string>{"id", "name", "score", "owner", "n"}));
}

TEST_P(StoreTest, FailedTransactionLeavesNothingBehind) {
  EXPECT_THROW(Data().Transaction([&] {
    Data().Exec("INSERT INTO t(name) VALUES(?)", {std::string("a")});
    Data().Exec("INSERT INTO missing_table VALUES(1)");
  }),
               StoreError);
  EXPECT_EQ(Count(), 0);
  Data().Transaction([&] { Data().Exec("INSERT INTO t(name) VALUES(?)", {std::string("b")}); });
  EXPECT_EQ(Count(), 1);
}

TEST_P(StoreTest, NestedTransactionRollsBackOnlyItsOwnWork) {
  Data().Transaction([&] {
    Data().Exec("INSERT INTO t(name) VALUES('outer')");
    EXPECT_THROW(Data().Transaction([&] {
      Data().Exec("INSERT INTO t(name) VALUES('inner')");
      Data().Exec("INSERT INTO missing_table VALUES(1)");
    }),
                 StoreError);
    Data().Transaction([&] { Data().Exec("INSERT INTO t(name) VALUES('second inner')"); });
  });
  std::vector<std::string> names;
  for (const StoreRow& row : Data().Query("SELECT name FROM t ORDER BY id")) names.push_back(row.Text(0));
  EXPECT_EQ(names, (std::vector<std::string>{"outer", "second inner"}));
}

TEST_P(StoreTest, ErrorsNameTheStatementAndTheConstraintButNotTheValues) {
  Data().Exec("INSERT INTO t(id, name) VALUES(?, ?)", {int64_t{1}, std::string("secret-value")});
  try {
    Data().Exec("INSERT INTO t(id, name) VALUES(?, ?)", {int64_t{1}, std::string("secret-value")});
    FAIL() << "duplicate key accepted";
  } catch (const StoreError& e) {
    std::string what = e.what();
    EXPECT_TRUE(e.IsConstraint()) << what;
    EXPECT_NE(what.find("INSERT INTO t"), std::string::npos);
    EXPECT_EQ(what.find("secret-value"), std::string::npos);
  }
  try {
    Data().Query("SELECT nothing FROM missing");
    FAIL() << "a missing table was read";
  } catch (const StoreError& e) {
    EXPECT_FALSE(e.IsConstraint()) << e.what();
  }
  // The failures left the store usable.
  EXPECT_EQ(Count(), 1);
}

TEST_P(StoreTest, ReadsSeeCommittedWritesAndATransactionSeesItsOwn) {
  Data().Exec("INSERT INTO t(owner, n) VALUES(1, 1)");
  EXPECT_EQ(Count(), 1);
  Data().Transaction([&] {
    Data().Exec("INSERT INTO t(owner, n) VALUES(1, 2)");
    EXPECT_EQ(Count(), 2);
    // Another thread reads the committed state meanwhile, without waiting for the writer.
    int64_t seen = -1;
    std::thread([&] { seen = Count(); }).join();
    EXPECT_EQ(seen, 1);
  });
  EXPECT_EQ(Count(), 2);
  EXPECT_THROW(Data().Query("SELECT n FROM missing"), StoreError);
  EXPECT_THROW(Data().Exec("INSERT INTO t(id) VALUES(?)", {int64_t{1}}), StoreError);
  EXPECT_EQ(Count("owner = ?", {int64_t{1}}), 2);
}

TEST_P(StoreTest, ParallelWritersOnTwoHandlesLoseNothingAndAConstraintTakesOneOfTwo) {
  auto other = OpenAnother();  // a second server process's store on the same database
  constexpr int kThreads = 6;
  constexpr int kEach = 40;
  std::atomic<int> bad{0}, inserted{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kThreads; ++w) {
    threads.emplace_back([&, w] {
      Store& store = w % 2 == 0 ? Data() : *other;
      for (int i = 0; i < kEach; ++i) {
        store.Transaction([&] {
          int64_t mine = std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM t WHERE owner = ?", {int64_t{w}}));
          if (mine != i) ++bad;
          store.Exec("INSERT INTO t(owner, n) VALUES(?, ?)", {int64_t{w}, int64_t{i}});
        });
        // Every thread races for the same shared key; the unique constraint admits one.
        inserted += store.Exec("INSERT INTO t(owner, n) VALUES(-1, ?) ON CONFLICT DO NOTHING", {int64_t{i}});
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(Count("owner >= 0"), kThreads * kEach);
  EXPECT_EQ(inserted.load(), kEach);
  EXPECT_EQ(Count("owner = -1"), kEach);
}

MIREL_ON_EVERY_STORE(StoreTest);

}  // namespace
}  // namespace mirel
