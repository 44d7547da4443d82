#pragma once
// The server's SQLite store in WAL mode. Reads run in parallel: each runs on a read connection
// of its own, taken from a pool that grows to the number of threads reading at once, so readers
// never wait for each other nor for a writer. Writes (and everything inside a Transaction) go
// through the one write connection under a mutex. Every connection keeps its prepared
// statements, so a query's text is compiled once per connection. Every statement takes its
// values as bound parameters; SQL text never contains data.
//
//   store.Exec("INSERT INTO likes(user_id, song_id) VALUES(?, ?)", {user, songId});
//   for (const auto& row : store.Query("SELECT id, name FROM films WHERE category = ?", {cat}))
//     Use(row.Int(0), row.Text(1));

#include <cstdint>
#include <filesystem>
#include <atomic>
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

// A failed statement: the SQL text (never the values) and SQLite's message.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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

class Store {
 public:
  // Opens (creating when needed) the database file; ":memory:" works too.
  explicit Store(const std::filesystem::path& file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Runs one statement; returns the number of changed rows.
  int Exec(std::string_view sql, const std::vector<StoreValue>& params = {});
  // Runs several statements without parameters (schema scripts).
  void ExecScript(std::string_view sql);
  std::vector<StoreRow> Query(std::string_view sql, const std::vector<StoreValue>& params = {});
  // The single value of the first row, or NULL when there is no row.
  StoreValue Scalar(std::string_view sql, const std::vector<StoreValue>& params = {});
  int64_t LastInsertId();

  // Runs `work` inside BEGIN IMMEDIATE … COMMIT; rolls back and rethrows when it throws.
  // Called inside another transaction of the same thread it runs as a savepoint.
  void Transaction(const std::function<void()>& work);

 // A connection and the statements prepared on it (by SQL text).
  struct Connection;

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
};

}  // namespace mirel
