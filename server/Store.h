#pragma once
// The server's store: one interface, two implementations.
//
//   SqliteStore    an embedded SQLite file in WAL mode (the default: <data>/mirel.db)
//   PostgresStore  a PostgreSQL database (--database postgresql://…), shared by any number of
//                  server processes
//
// Statements are written once, in the SQL both accept: "?" (or "?N") marks a bound value, upserts
// use ON CONFLICT, new ids come back through RETURNING id. Every value is a bound parameter; SQL
// text never contains data.
//
//   store.Exec("INSERT INTO likes(user_id, song_id) VALUES(?, ?)", {user, songId});
//   for (const auto& row : store.Query("SELECT id, name FROM films WHERE category = ?", {cat}))
//     Use(row.Int(0), row.Text(1));
//
// Rules that several processes must agree on are constraints of the schema (unique phone
// numbers, one waiting request per song and member), never a check made before a write.

#include <cstdint>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mirel {

using StoreValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

// A failed statement: the SQL text (never the values) and the database's message.
class StoreError : public std::runtime_error {
 public:
  enum class Kind { Other, Constraint, Unavailable };
  explicit StoreError(const std::string& what, Kind kind = Kind::Other) : std::runtime_error(what), kind_(kind) {}
  // A unique, foreign key or check constraint refused the write.
  bool IsConstraint() const { return kind_ == Kind::Constraint; }
  // The database cannot be reached (connection refused or lost).
  bool IsUnavailable() const { return kind_ == Kind::Unavailable; }

 private:
  Kind kind_;
};

class StoreRow {
 public:
  explicit StoreRow(std::vector<StoreValue> values) : values_(std::move(values)) {}
  size_t Size() const { return values_.size(); }
  bool IsNull(size_t i) const;
  int64_t Int(size_t i) const;        // 0 for NULL; text is parsed
  std::string Text(size_t i) const;   // "" for NULL; numbers as decimal text
  const StoreValue& Value(size_t i) const { return values_.at(i); }

 private:
  std::vector<StoreValue> values_;
};

enum class StoreDialect { Sqlite, Postgres };

class Store {
 public:
  virtual ~Store() = default;
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  virtual StoreDialect Dialect() const = 0;
  // Runs one statement; returns the number of changed rows.
  virtual int Exec(std::string_view sql, const std::vector<StoreValue>& params = {}) = 0;
  // Runs several statements without parameters (schema scripts).
  virtual void ExecScript(std::string_view sql) = 0;
  virtual std::vector<StoreRow> Query(std::string_view sql, const std::vector<StoreValue>& params = {}) = 0;
  // The single value of the first row, or NULL when there is no row. Counts come back as int64_t.
  StoreValue Scalar(std::string_view sql, const std::vector<StoreValue>& params = {});
  // Runs `work` as one transaction; rolls back and rethrows when it throws. Called inside another
  // transaction of the same thread it runs as a savepoint. On SQLite a transaction holds the
  // write lock from its start; on PostgreSQL it reads committed data and takes row locks as it
  // writes, so a rule that must hold across processes lives in a constraint or a single
  // conditional statement.
  virtual void Transaction(const std::function<void()>& work) = 0;
  // The column names of a table of the schema.
  virtual std::vector<std::string> Columns(const std::string& table) = 0;
  // Where the store lives, for messages ("/var/lib/mirel/mirel.db", "postgresql://host/db").
  virtual std::string Describe() const = 0;
  // A number that changes whenever a catalogue table may have changed, by this process or by
  // another one on the same store; replies built from the catalogue stay valid while it stays.
  // kUnknownVersion while the store cannot tell (nothing may be answered from kept replies then).
  virtual uint64_t CatalogueVersion() = 0;
  static constexpr uint64_t kUnknownVersion = UINT64_MAX;
};

// The table a writing statement names ("INSERT INTO t", "UPDATE t", "DELETE FROM t"), or ""
// for a statement that does not write.
std::string_view WrittenTable(std::string_view sql);

// Opens the store a setting names: "" or a file path for SQLite (`defaultFile` when empty), a
// "postgresql://…" or "postgres://…" address for PostgreSQL. Throws StoreError naming the cause.
std::unique_ptr<Store> OpenStore(const std::string& database, const std::filesystem::path& defaultFile);
// Whether the setting names a PostgreSQL database.
bool IsPostgresAddress(std::string_view database);
// The address with its password hidden, for the log.
std::string RedactedAddress(std::string_view database);

// The embedded store. Reads run in parallel: each runs on a read connection of its own, taken
// from a pool that grows to the number of threads reading at once, so readers never wait for
// each other nor for a writer. Writes (and everything inside a Transaction) go through the one
// write connection under a mutex. Every connection keeps its prepared statements, so a query's
// text is compiled once per connection. Several processes may share the file: each write waits
// (up to a bound) for another process's lock.
class SqliteStore final : public Store {
 public:
  // Opens (creating when needed, with mode 0600) the database file; ":memory:" works too.
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;

  StoreDialect Dialect() const override { return StoreDialect::Sqlite; }
  int Exec(std::string_view sql, const std::vector<StoreValue>& params = {}) override;
  void ExecScript(std::string_view sql) override;
  std::vector<StoreRow> Query(std::string_view sql, const std::vector<StoreValue>& params = {}) override;
  void Transaction(const std::function<void()>& work) override;
  std::vector<std::string> Columns(const std::string& table) override;
  std::string Describe() const override { return file_.string(); }
  // This process's own catalogue writes count as they commit. Another process's show through
  // the change count that the schema's triggers keep, looked at no more than once a
  // millisecond (`PRAGMA data_version` first: it tells without reading a table whether any
  // other connection has committed since the last look).
  uint64_t CatalogueVersion() override;

  // A connection and the statements prepared on it (by SQL text).
  struct Connection;
  struct VersionProbe;
  static constexpr int64_t kProbeIntervalNs = 1'000'000;

 private:
  std::vector<StoreRow> Run(Connection& conn, std::string_view sql, const std::vector<StoreValue>& params,
                            bool collect);
  // A read connection from the pool (opened when none is free), or null for an in-memory store.
  std::unique_ptr<Connection> TakeReader();
  void GiveBack(std::unique_ptr<Connection> reader);
  bool InTransactionOnThisThread() const;

  std::filesystem::path file_;
  std::unique_ptr<Connection> writer_;
  std::recursive_mutex mutex_;
  int transactionDepth_ = 0;
  std::atomic<std::thread::id> transactionThread_{};
  bool readers_ = false;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> freeReaders_;
  // Counts a statement that wrote a catalogue table: at once outside a transaction, at the
  // transaction's end inside one.
  void NoteWrite(std::string_view sql);
  std::atomic<uint64_t> catalogueWrites_{0};
  bool catalogueWrittenInTransaction_ = false;  // guarded by mutex_
  // The change count of the triggers as last looked at (file stores).
  std::mutex probeMutex_;
  std::unique_ptr<VersionProbe> probe_;
  std::atomic<int64_t> probedAt_{0};
  std::atomic<uint64_t> probed_{kUnknownVersion};
};

}  // namespace mirel
