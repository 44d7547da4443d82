#pragma once
// The store on a PostgreSQL database, shared by every server process that names it. Statements
// keep the store's common SQL: each "?" becomes "$N" once per text, and each connection prepares
// a text once. Values travel as text and PostgreSQL infers their types from the statement, as
// SQLite's affinity does. Connections come from a pool that grows to `maxConnections`; a
// transaction keeps its connection on its thread until it ends.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/Store.h"

namespace mirel {

class PostgresStore final : public Store {
 public:
  // Connects to `address` (a libpq connection URI); throws StoreError naming the host and the
  // reason when the database cannot be reached.
  explicit PostgresStore(std::string address, size_t maxConnections = 16);
  ~PostgresStore() override;

  StoreDialect Dialect() const override { return StoreDialect::Postgres; }
  int Exec(std::string_view sql, const std::vector<StoreValue>& params = {}) override;
  void ExecScript(std::string_view sql) override;
  std::vector<StoreRow> Query(std::string_view sql, const std::vector<StoreValue>& params = {}) override;
  void Transaction(const std::function<void()>& work) override;
  std::vector<std::string> Columns(const std::string& table) override;
  std::string Describe() const override;

  // "?" and "?N" marks as "$N" (outside quoted text): the form PostgreSQL takes.
  static std::string NumberedParameters(std::string_view sql);

  struct Connection;

 private:
  struct Result {
    std::vector<StoreRow> rows;
    int changed = 0;
  };
  Result Run(std::string_view sql, const std::vector<StoreValue>& params, bool collect);
  Result RunOn(Connection& conn, std::string_view sql, const std::vector<StoreValue>& params, bool collect);
  void Script(Connection& conn, std::string_view sql);
  // The connection of this thread's transaction, or null.
  Connection* Bound();
  std::unique_ptr<Connection> Take();
  void GiveBack(std::unique_ptr<Connection> conn);
  // Gives a taken connection back to the pool when the statement ends, however it ends.
  struct GiveBackOnExit {
    PostgresStore& store;
    std::unique_ptr<Connection>& conn;
    ~GiveBackOnExit();
  };

  std::string address_;
  size_t maxConnections_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> free_;
  size_t open_ = 0;
  struct Binding {
    std::unique_ptr<Connection> conn;
    int depth = 0;
  };
  std::mutex boundMutex_;
  std::unordered_map<std::thread::id, Binding> bound_;
};

}  // namespace mirel
