/*
 * Tests Store, a layer over SQLite, in two settings. StoreTest works on an in-memory database and
 * covers parameters, nulls, error texts and nested transactions. FileStoreTest puts the database
 * in a temporary folder to test what threads see of each other's writes. Calls made inside a
 * Transaction callback belong to that transaction, and an exception that leaves the callback
 * undoes its work and still reaches the caller.
 */
#include "server/Store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace mirel {
namespace {

class StoreTest : public ::testing::Test {
 protected:
  // Each test has its own fixture object and so its own empty :memory: database, which is why the
  // table is created here each time.
  void SetUp() override { store.ExecScript("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, score REAL)"); }
  Store store{":memory:"};
};

TEST_F(StoreTest, ValuesTravelAsParametersNotAsSql) {
  // Pasted into the SQL text, the quote would end the literal and the rest would run as a
  // statement. Bound as a parameter, it is stored and matched as plain text.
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
  // Text converts numbers too: the integer 7 reads as "7", and the real in column 2 as "2.5".
  EXPECT_EQ(rows[0].Text(0), "7");
  // Text and Int turn null into "" and 0, so IsNull is what tells a null from a stored empty
  // string or zero.
  EXPECT_TRUE(rows[0].IsNull(1));
  EXPECT_EQ(rows[0].Text(1), "");
  EXPECT_EQ(rows[0].Int(1), 0);
  EXPECT_EQ(rows[0].Text(2), "2.5");
}

TEST_F(StoreTest, FailedTransactionLeavesNothingBehind) {
  // The first insert succeeds and the second fails on a table that does not exist, so a count of 0
  // shows that the good insert was undone with it.
  EXPECT_THROW(store.Transaction([&] {
    store.Exec("INSERT INTO t(name) VALUES(?)", {std::string("a")});
    store.Exec("INSERT INTO missing_table VALUES(1)");
  }),
               StoreError);
  EXPECT_EQ(std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM t")), 0);
  // Shows that the failed transaction was really ended and the store can begin another.
  store.Transaction([&] { store.Exec("INSERT INTO t(name) VALUES(?)", {std::string("b")}); });
  EXPECT_EQ(std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM t")), 1);
}

TEST_F(StoreTest, NestedTransactionRollsBackOnlyItsOwnWork) {
  store.Transaction([&] {
    store.Exec("INSERT INTO t(name) VALUES('outer')");
    // The exception is caught inside the outer callback, so it ends the inner transaction alone.
    // If it left the outer callback, the row 'outer' would be undone as well.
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
    // Repeats primary key 1, so this is the insert that throws. Its message may quote the SQL with
    // its placeholders, but not the bound text.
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

namespace mirel {
namespace {

// A store on a file, so reads run on read connections of their own.
class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-store-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern itself, so the path is taken from
    // pattern after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    store = std::make_unique<Store>(dir / "s.db");
    store->ExecScript("CREATE TABLE t(id INTEGER PRIMARY KEY, owner INTEGER, n INTEGER)");
  }
  void TearDown() override {
    // The store lets go of its file before the folder is removed. The error_code form keeps a
    // failed removal from throwing out of TearDown.
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
  std::unique_ptr<Store> store;
};

TEST_F(FileStoreTest, ReadsSeeCommittedWritesAndATransactionSeesItsOwn) {
  store->Exec("INSERT INTO t(owner, n) VALUES(1, 1)");
  EXPECT_EQ(std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t")), 1);
  store->Transaction([&] {
    store->Exec("INSERT INTO t(owner, n) VALUES(1, 2)");
    // Read inside the transaction: its own uncommitted row is there.
    EXPECT_EQ(std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t")), 2);
    // Another thread reads the committed state meanwhile, without waiting for the writer.
    int64_t seen = -1;
    // The join happens while the outer transaction is still open, so a reader that had to wait for
    // the writer could not finish here.
    std::thread([&] { seen = std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t")); }).join();
    EXPECT_EQ(seen, 1);
  });
  EXPECT_EQ(std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t")), 2);
  // A query that writes goes to the writer even outside a transaction.
  auto rows = store->Query("INSERT INTO t(owner, n) VALUES(2, 3) RETURNING id");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t")), 3);
  // A failed statement leaves its kept statement usable.
  EXPECT_THROW(store->Query("SELECT n FROM missing"), StoreError);
  // Id 1 went to the first row of this test, so this insert breaks the primary key.
  EXPECT_THROW(store->Exec("INSERT INTO t(id) VALUES(?)", {int64_t{1}}), StoreError);
  EXPECT_EQ(std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t WHERE owner = ?", {int64_t{1}})), 2);
}

TEST_F(FileStoreTest, ParallelReadersAndWritersLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kEach = 100;
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kThreads; ++w) {
    threads.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i) {
        store->Transaction([&] {
          // Each thread counts the rows of its own owner number only. With i = 5 it must find
          // exactly 5, whatever the other threads have written.
          int64_t mine = std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t WHERE owner = ?", {int64_t{w}}));
          if (mine != i) ++bad;
          store->Exec("INSERT INTO t(owner, n) VALUES(?, ?)", {int64_t{w}, int64_t{i}});
        });
        // Read after the commit, the count must already include the new row: 6 for i = 5.
        if (std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t WHERE owner = ?", {int64_t{w}})) != i + 1) ++bad;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(std::get<int64_t>(store->Scalar("SELECT COUNT(*) FROM t")), kThreads * kEach);
}

}  // namespace
}  // namespace mirel
