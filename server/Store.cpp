#include "server/Store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <cstring>
#include <thread>

#include "platform/log/Log.h"
#include "server/Schema.h"

namespace mirel {

bool StoreRow::IsNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(values_.at(i)); }

int64_t StoreRow::Int(size_t i) const {
  const StoreValue& v = values_.at(i);
  if (auto p = std::get_if<int64_t>(&v)) return *p;
  if (auto d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  if (auto s = std::get_if<std::string>(&v)) {
    int64_t out = 0;
    std::from_chars(s->data(), s->data() + s->size(), out);
    return out;
  }
  return 0;
}

std::string StoreRow::Text(size_t i) const {
  const StoreValue& v = values_.at(i);
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto p = std::get_if<int64_t>(&v)) return std::to_string(*p);
  if (auto d = std::get_if<double>(&v)) return fmt::format("{}", *d);
  return {};
}

namespace {

void Bind(sqlite3* db, sqlite3_stmt* stmt, const std::vector<StoreValue>& params) {
  for (size_t i = 0; i < params.size(); ++i) {
    int index = static_cast<int>(i + 1);
    int rc = std::visit(
        [&](const auto& value) -> int {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) return sqlite3_bind_null(stmt, index);
          else if constexpr (std::is_same_v<T, int64_t>) return sqlite3_bind_int64(stmt, index, value);
          else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(stmt, index, value);
          else
            return sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        },
        params[i]);
    if (rc != SQLITE_OK) throw StoreError(fmt::format("bind {} failed: {}", index, sqlite3_errmsg(db)));
  }
}

StoreRow Row(sqlite3_stmt* stmt) {
  int n = sqlite3_column_count(stmt);
  std::vector<StoreValue> values;
  values.reserve(static_cast<size_t>(n));
  for (int c = 0; c < n; ++c) {
    switch (sqlite3_column_type(stmt, c)) {
      case SQLITE_NULL: values.emplace_back(nullptr); break;
      case SQLITE_INTEGER: values.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, c))); break;
      case SQLITE_FLOAT: values.emplace_back(sqlite3_column_double(stmt, c)); break;
      default: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        values.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
      }
    }
  }
  return StoreRow(std::move(values));
}

// Leaves a kept statement ready for its next use, however its run ended.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

sqlite3* Open(const std::filesystem::path& file, int flags) {
  // SQLite counts its memory under one process-wide mutex by default, which every allocation of
  // every connection would take: parallel readers would queue there. The count is not used.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);  // refused (harmlessly) when SQLite runs already
    return true;
  }();
  (void)configured;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.string().c_str(), &db, flags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError(fmt::format("cannot open store {}: {}", file.string(), message));
  }
  sqlite3_busy_timeout(db, 5000);
  // Kept statements keep their plan: without this SQLite compiles a statement again whenever a
  // value bound to a LIKE changes, i.e. on nearly every run of a filtered page.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
  // Sorts and temporary tables stay in memory instead of temporary files.
  sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  return db;
}

// A failed step, with the kind a caller may act on. A read-only file or folder is named, since
// "attempt to write a readonly database" alone does not say which file or why.
StoreError Failure(sqlite3* db, const std::filesystem::path& file, std::string_view sql) {
  const int code = sqlite3_errcode(db) & 0xff;
  if (code == SQLITE_CONSTRAINT)
    return StoreError(fmt::format("statement failed: {}: {}", sqlite3_errmsg(db), sql), StoreError::Kind::Constraint);
  if (code == SQLITE_READONLY)
    return StoreError(fmt::format("store {} is read-only (check the file's and its folder's owner and mode): {}",
                                  file.string(), sqlite3_errmsg(db)));
  return StoreError(fmt::format("statement failed: {}: {}", sqlite3_errmsg(db), sql));
}

// Creates a missing database file readable by its owner only: it holds phone numbers and token
// hashes. SQLite gives its WAL and shared-memory files the same mode. An existing file wider than
// that is narrowed.
void CreatePrivately(const std::filesystem::path& file) {
  const std::string name = file.string();
  if (name.empty() || name == ":memory:" || name.rfind("file:", 0) == 0) return;
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EACCES || errno == EROFS)
      throw StoreError(fmt::format("cannot open store {}: {} (is the data folder read-only?)", name,
                                   std::strerror(errno)));
    return;  // SQLite reports what is wrong with its own message
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ::fchmod(fd, 0600);
  ::close(fd);
}

}  // namespace

struct SqliteStore::Connection {
  explicit Connection(sqlite3* handle) : db(handle) {}
  ~Connection() {
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The kept statement of this text, prepared on first use.
  sqlite3_stmt* Prepare(std::string_view sql) {
    std::string key(sql);
    if (auto it = statements.find(key); it != statements.end()) return it->second;
    // Texts are a fixed set in practice; a bound keeps a caller that builds many from growing this.
    if (statements.size() >= kMaxKept) {
      for (auto& [text, stmt] : statements) sqlite3_finalize(stmt);
      statements.clear();
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      throw StoreError(fmt::format("prepare failed: {}: {}", sqlite3_errmsg(db), sql));
    }
    if (!stmt) throw StoreError(fmt::format("prepare failed: no statement in: {}", sql));
    statements.emplace(std::move(key), stmt);
    return stmt;
  }

  static constexpr size_t kMaxKept = 512;
  sqlite3* db;
  std::unordered_map<std::string, sqlite3_stmt*> statements;
};

std::string_view WrittenTable(std::string_view sql) {
  auto word = [&sql]() {
    while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.front()))) sql.remove_prefix(1);
    size_t n = 0;
    while (n < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[n])) || sql[n] == '_')) ++n;
    std::string_view out = sql.substr(0, n);
    sql.remove_prefix(n);
    return out;
  };
  auto is = [](std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
      if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && !b[i];
  };
  std::string_view verb = word();
  if (is(verb, "UPDATE")) return word();
  if (is(verb, "INSERT") && is(word(), "INTO")) return word();
  if (is(verb, "DELETE") && is(word(), "FROM")) return word();
  return {};
}

SqliteStore::SqliteStore(const std::filesystem::path& file) : file_(file) {
  CreatePrivately(file);
  writer_ = std::make_unique<Connection>(Open(file, SQLITE_OPEN_FULLMUTEX));
  // Turning a new file to WAL takes the whole file for a moment, and SQLite may answer a second
  // process (or connection) doing the same at once with "database is locked" without waiting on
  // its busy handler: a replica starting beside another tries again for a while instead of failing.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    try {
      ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
      break;
    } catch (const StoreError&) {
      const int code = sqlite3_errcode(writer_->db) & 0xff;
      if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || std::chrono::steady_clock::now() > giveUp) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // An in-memory store exists only on its one connection; it has no read connections.
  const std::string name = file.string();
  readers_ = !name.empty() && name != ":memory:";
}

SqliteStore::~SqliteStore() = default;

std::vector<StoreRow> SqliteStore::Run(Connection& conn, std::string_view sql, const std::vector<StoreValue>& params,
                                 bool collect) {
  sqlite3_stmt* stmt = conn.Prepare(sql);
  ResetOnExit reset{stmt};
  Bind(conn.db, stmt, params);
  std::vector<StoreRow> rows;
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (collect) rows.push_back(Row(stmt));
      continue;
    }
    if (rc == SQLITE_DONE) break;
    throw Failure(conn.db, file_, sql);
  }
  return rows;
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::TakeReader() {
  {
    std::lock_guard lock(readersMutex_);
    if (!freeReaders_.empty()) {
      auto reader = std::move(freeReaders_.back());
      freeReaders_.pop_back();
      return reader;
    }
  }
  return std::make_unique<Connection>(Open(file_, SQLITE_OPEN_NOMUTEX));
}

void SqliteStore::GiveBack(std::unique_ptr<Connection> reader) {
  std::lock_guard lock(readersMutex_);
  freeReaders_.push_back(std::move(reader));
}

bool SqliteStore::InTransactionOnThisThread() const { return transactionThread_.load() == std::this_thread::get_id(); }

int SqliteStore::Exec(std::string_view sql, const std::vector<StoreValue>& params) {
  std::lock_guard lock(mutex_);
  struct Count {
    SqliteStore& store;
    std::string_view sql;
    ~Count() { store.NoteWrite(sql); }
  } count{*this, sql};
  Run(*writer_, sql, params, false);
  return sqlite3_changes(writer_->db);
}

void SqliteStore::ExecScript(std::string_view sql) {
  std::lock_guard lock(mutex_);
  // Scripts are rare (the schema, the connection's settings): any of them may touch the catalogue.
  if (transactionDepth_ > 0) catalogueWrittenInTransaction_ = true;
  else ++catalogueWrites_;
  std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(writer_->db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    const int code = sqlite3_errcode(writer_->db) & 0xff;
    if (code == SQLITE_READONLY)
      throw StoreError(fmt::format("store {} is read-only: {}", file_.string(), message));
    throw StoreError(fmt::format("script failed: {}", message));
  }
}

std::vector<StoreRow> SqliteStore::Query(std::string_view sql, const std::vector<StoreValue>& params) {
  // Inside a transaction a read must see the transaction's own writes: it stays on the writer.
  if (readers_ && !InTransactionOnThisThread()) {
    std::unique_ptr<Connection> reader = TakeReader();
    struct Return {
      SqliteStore& store;
      std::unique_ptr<Connection>& reader;
      ~Return() { store.GiveBack(std::move(reader)); }
    } giveBack{*this, reader};
    // A query that writes (INSERT … RETURNING, say) belongs on the writer.
    if (sqlite3_stmt_readonly(reader->Prepare(sql))) return Run(*reader, sql, params, true);
  }
  std::lock_guard lock(mutex_);
  struct Count {
    SqliteStore& store;
    std::string_view sql;
    ~Count() { store.NoteWrite(sql); }
  } count{*this, sql};  // INSERT … RETURNING writes too
  return Run(*writer_, sql, params, true);
}

void SqliteStore::Transaction(const std::function<void()>& work) {
  std::lock_guard lock(mutex_);
  // A transaction inside another (same thread, the mutex is recursive) becomes a savepoint, so
  // helpers that open their own transaction can be called from within one.
  const bool nested = transactionDepth_ > 0;
  const std::string savepoint = "nested_" + std::to_string(transactionDepth_);
  ExecScript(nested ? "SAVEPOINT " + savepoint : std::string("BEGIN IMMEDIATE"));
  ++transactionDepth_;
  transactionThread_ = std::this_thread::get_id();
  bool left = false;
  auto leave = [&] {
    if (left) return;
    left = true;
    if (--transactionDepth_ == 0) transactionThread_ = std::thread::id{};
  };
  // Committed or rolled back: a catalogue write inside counts now, after its commit.
  auto counted = [&] {
    if (nested || !catalogueWrittenInTransaction_) return;
    catalogueWrittenInTransaction_ = false;
    ++catalogueWrites_;
  };
  try {
    work();
    leave();
    ExecScript(nested ? "RELEASE " + savepoint : std::string("COMMIT"));
    counted();
  } catch (...) {
    leave();
    try {
      ExecScript(nested ? "ROLLBACK TO " + savepoint + "; RELEASE " + savepoint : std::string("ROLLBACK"));
    } catch (const StoreError& e) {
      Log::Error("store: rollback failed: {}", e.what());
    }
    counted();
    throw;
  }
}

}  // namespace mirel

namespace mirel {

void SqliteStore::NoteWrite(std::string_view sql) {
  // Called with mutex_ held.
  std::string_view table = WrittenTable(sql);
  if (table.empty() || !IsCatalogueTable(table)) return;
  if (transactionDepth_ > 0) catalogueWrittenInTransaction_ = true;
  else ++catalogueWrites_;
}

struct SqliteStore::VersionProbe {
  ~VersionProbe() {
    sqlite3_finalize(dataVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* dataVersion = nullptr;
  sqlite3_stmt* version = nullptr;
  int64_t seenDataVersion = -1;
  uint64_t seen = Store::kUnknownVersion;

  // The triggers' change count, read again only when another connection has committed.
  uint64_t Look() {
    int64_t now = -1;
    if (sqlite3_step(dataVersion) == SQLITE_ROW) now = sqlite3_column_int64(dataVersion, 0);
    sqlite3_reset(dataVersion);
    if (now < 0) return Store::kUnknownVersion;
    if (now == seenDataVersion) return seen;
    // data_version is read first: a commit between the two reads shows in the count read now,
    // and once more as a changed data_version next time.
    uint64_t count = Store::kUnknownVersion;
    if (sqlite3_step(version) == SQLITE_ROW) count = static_cast<uint64_t>(sqlite3_column_int64(version, 0));
    sqlite3_reset(version);
    if (count == Store::kUnknownVersion) return count;
    seenDataVersion = now;
    seen = count;
    return seen;
  }
};

uint64_t SqliteStore::CatalogueVersion() {
  // Reads inside a transaction see its own writes: nothing read there may be kept.
  if (InTransactionOnThisThread()) return kUnknownVersion;
  // An in-memory store has no other connection: its own writes are all there is.
  if (!readers_) return catalogueWrites_.load();
  const int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
  int64_t last = probedAt_.load(std::memory_order_relaxed);
  if ((last == 0 || now - last >= kProbeIntervalNs) && probedAt_.compare_exchange_strong(last, now)) {
    std::lock_guard lock(probeMutex_);
    if (!probe_) {
      auto fresh = std::make_unique<VersionProbe>();
      try {
        fresh->db = Open(file_, SQLITE_OPEN_NOMUTEX);
        if (sqlite3_prepare_v2(fresh->db, "PRAGMA data_version", -1, &fresh->dataVersion, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(fresh->db, "SELECT version FROM catalogue_version WHERE id = 1", -1, &fresh->version,
                               nullptr) == SQLITE_OK)
          probe_ = std::move(fresh);
      } catch (const StoreError&) {
      }
    }
    const uint64_t looked = probe_ ? probe_->Look() : kUnknownVersion;
    probed_.store(looked);
    if (looked == kUnknownVersion) probedAt_.store(0);  // ask again at the next call
  }
  const uint64_t probed = probed_.load();
  if (probed == kUnknownVersion) return kUnknownVersion;
  return probed + catalogueWrites_.load();
}

std::vector<std::string> SqliteStore::Columns(const std::string& table) {
  std::vector<std::string> columns;
  for (const StoreRow& row : Query("SELECT name FROM pragma_table_info(?)", {table})) columns.push_back(row.Text(0));
  return columns;
}

StoreValue Store::Scalar(std::string_view sql, const std::vector<StoreValue>& params) {
  auto rows = Query(sql, params);
  if (rows.empty() || rows.front().Size() == 0) return nullptr;
  return rows.front().Value(0);
}

}  // namespace mirel
