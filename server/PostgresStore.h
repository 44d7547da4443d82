#pragma once
// The store on a PostgreSQL database, shared by every server process that names it. Statements
// keep the store's common SQL: each "?" becomes "$N" once per text, and each connection prepares
// a text once. Values travel as text and PostgreSQL infers their types from the statement, as
// SQLite's affinity does. Connections come from a pool that grows to `maxConnections`; a
// transaction keeps its connection on its thread until it ends.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/Store.h"

typedef struct pg_conn PGconn;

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
  // Counted from the notifications of the schema's triggers, heard on a connection of its own
  // (opened on the first call), and from this process's own catalogue writes as they commit.
  // Another process's change is seen once its notification arrives (at its commit, delivered
  // within the time a notification takes to cross the database); while the listening
  // connection is down the version is unknown.
  uint64_t CatalogueVersion() override;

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

  // Notes a statement that may have changed the catalogue: counted at once outside a
  // transaction, at the transaction's end inside one.
  void NoteWrite(std::string_view sql);
  // A connection listening on the catalogue's channel, or null when the database cannot be reached.
  PGconn* ListeningConnection();
  void Listen(PGconn* first);
  std::atomic<uint64_t> catalogueVersion_{0};
  std::atomic<bool> listening_{false};
  std::once_flag listenerStarted_;
  std::thread listener_;
  std::mutex listenerMutex_;
  std::condition_variable listenerWake_;
  bool stopListening_ = false;
};

}  // namespace mirel
