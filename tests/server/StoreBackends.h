#pragma once
// Runs a store test on each implementation: SQLite on a file of the test's own folder, and
// PostgreSQL on a database of a throw-away cluster (skipped, with a line saying why, only where
// PostgreSQL is not installed).
//
//   class MyStoreTest : public StoreBackendTest {};
//   TEST_P(MyStoreTest, ...) { Data().Exec(...); auto other = OpenAnother(); ... }
//   MIREL_ON_EVERY_STORE(MyStoreTest);

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PgCluster.h"
#include "server/PostgresStore.h"
#include "server/Schema.h"
#include "server/Store.h"

namespace mirel {

enum class Backend { Sqlite, Postgres };

class StoreBackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-store-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    if (GetParam() == Backend::Postgres) {
      cluster_ = PgCluster::Start();
      if (!cluster_->Ready()) {
        if (!HasFailure()) GTEST_SKIP() << cluster_->Why();
        return;
      }
      address_ = cluster_->NewDatabase();
    } else {
      address_ = (dir_ / "s.db").string();
    }
    store_ = OpenAnother();
    if (WithSchema()) CreateSchema(*store_);
  }
  void TearDown() override {
    store_.reset();
    cluster_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Whether the server's schema is created before the test (store-level tests say no).
  virtual bool WithSchema() const { return true; }

  Store& Data() { return *store_; }
  // Another store on the same database, as a second server process would open it.
  std::unique_ptr<Store> OpenAnother() { return OpenStore(address_, dir_ / "s.db"); }
  const std::string& Address() const { return address_; }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<PgCluster> cluster_;
  std::string address_;
  std::unique_ptr<Store> store_;
};

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

#define MIREL_ON_EVERY_STORE(Suite) \
  INSTANTIATE_TEST_SUITE_P(Stores, Suite, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName)

}  // namespace mirel
