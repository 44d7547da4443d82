#include "server/PostgresStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/log/Log.h"
#include "server/Schema.h"

namespace mirel {
namespace {

// Type ids of the results that come back as numbers (pg_type.h).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

std::string Trimmed(const char* text) {
  std::string out = text ? text : "";
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

StoreError::Kind KindOf(const PGresult* res, PGconn* conn) {
  if (PQstatus(conn) != CONNECTION_OK) return StoreError::Kind::Unavailable;
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  if (state && state[0] == '2' && state[1] == '3') return StoreError::Kind::Constraint;
  if (state && state[0] == '0' && state[1] == '8') return StoreError::Kind::Unavailable;
  return StoreError::Kind::Other;
}

StoreValue ValueOf(const PGresult* res, int row, int column) {
  if (PQgetisnull(res, row, column)) return nullptr;
  const char* text = PQgetvalue(res, row, column);
  const int length = PQgetlength(res, row, column);
  switch (PQftype(res, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: {
      int64_t out = 0;
      std::from_chars(text, text + length, out);
      return out;
    }
    case kFloat4:
    case kFloat8:
    case kNumeric:
      return std::strtod(text, nullptr);
    case kBool:
      return int64_t{text[0] == 't' ? 1 : 0};
    default:
      return std::string(text, static_cast<size_t>(length));
  }
}

struct ClearOnExit {
  PGresult* res;
  ~ClearOnExit() { PQclear(res); }
};

}  // namespace

struct PostgresStore::Connection {
  explicit Connection(PGconn* handle) : conn(handle) {}
  ~Connection() { PQfinish(conn); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  PGconn* conn;
  // Statement name of each prepared text.
  std::unordered_map<std::string, std::string> prepared;
  static constexpr size_t kMaxKept = 512;
};

std::string PostgresStore::NumberedParameters(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 0;
  char quote = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      out += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
      continue;
    }
    if (c != '?') {
      out += c;
      continue;
    }
    size_t j = i + 1;
    int number = 0;
    while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9') number = number * 10 + (sql[j++] - '0');
    if (j > i + 1) {
      // "?N" names value N; a later plain "?" takes the next number after the largest so far.
      if (number > next) next = number;
      i = j - 1;
    } else {
      number = ++next;
    }
    out += '$';
    out += std::to_string(number);
  }
  return out;
}

PostgresStore::PostgresStore(std::string address, size_t maxConnections)
    : address_(std::move(address)), maxConnections_(maxConnections < 1 ? 1 : maxConnections) {
  GiveBack(Take());  // reach the database once now, so a wrong address fails the start
}

PostgresStore::~PostgresStore() {
  {
    std::lock_guard lock(listenerMutex_);
    stopListening_ = true;
  }
  listenerWake_.notify_all();
  if (listener_.joinable()) listener_.join();
}

namespace {

thread_local bool catalogueWrittenInTransaction = false;
// Transactions open on this thread (on any PostgreSQL store): a cheap test on every request.
thread_local int transactionsOnThread = 0;

}  // namespace

void PostgresStore::NoteWrite(std::string_view sql) {
  std::string_view table = WrittenTable(sql);
  if (table.empty() || !IsCatalogueTable(table)) return;
  if (Bound()) catalogueWrittenInTransaction = true;
  else ++catalogueVersion_;
}

uint64_t PostgresStore::CatalogueVersion() {
  // The first call listens before it answers (so the first replies may be kept already); later
  // connections are the listener thread's.
  std::call_once(listenerStarted_, [this] {
    PGconn* first = ListeningConnection();
    listener_ = std::thread([this, first] { Listen(first); });
  });
  if (!listening_.load() || transactionsOnThread > 0) return kUnknownVersion;
  return catalogueVersion_.load();
}

PGconn* PostgresStore::ListeningConnection() {
  PGconn* conn = PQconnectdb(address_.c_str());
  bool ok = conn && PQstatus(conn) == CONNECTION_OK;
  if (ok) {
    PGresult* res = PQexec(conn, (std::string("LISTEN ") + kCatalogueChannel).c_str());
    ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    PQclear(res);
  }
  if (!ok) {
    PQfinish(conn);
    return nullptr;
  }
  // Whatever changed while nobody listened counts as a change.
  ++catalogueVersion_;
  listening_ = true;
  return conn;
}

void PostgresStore::Listen(PGconn* conn) {
  std::unique_lock lock(listenerMutex_);
  while (!stopListening_) {
    lock.unlock();
    if (!conn) conn = ListeningConnection();
    bool ok = conn != nullptr;
    while (ok) {
      {
        std::lock_guard stop(listenerMutex_);
        if (stopListening_) break;
      }
      pollfd p{PQsocket(conn), POLLIN, 0};
      if (::poll(&p, 1, 50) < 0 && errno != EINTR) ok = false;
      if (!PQconsumeInput(conn)) ok = false;
      while (PGnotify* note = PQnotifies(conn)) {
        ++catalogueVersion_;
        PQfreemem(note);
      }
      if (PQstatus(conn) != CONNECTION_OK) ok = false;
    }
    listening_ = false;
    ++catalogueVersion_;
    PQfinish(conn);
    conn = nullptr;
    lock.lock();
    if (!stopListening_) {
      Log::Debug("store: not listening for catalogue changes on {}; trying again", Describe());
      listenerWake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopListening_; });
    }
  }
}

std::string PostgresStore::Describe() const { return RedactedAddress(address_); }

std::unique_ptr<PostgresStore::Connection> PostgresStore::Take() {
  {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !free_.empty() || open_ < maxConnections_; });
    if (!free_.empty()) {
      auto conn = std::move(free_.back());
      free_.pop_back();
      lock.unlock();
      if (PQstatus(conn->conn) == CONNECTION_OK) return conn;
      // Lost (the database restarted): open a fresh one in its place.
      lock.lock();
      --open_;
    }
    ++open_;
  }
  PGconn* conn = PQconnectdb(address_.c_str());
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    std::string why = conn ? Trimmed(PQerrorMessage(conn)) : "out of memory";
    PQfinish(conn);
    {
      std::lock_guard lock(mutex_);
      --open_;
    }
    freed_.notify_one();
    throw StoreError("cannot reach the database " + Describe() + ": " + why, StoreError::Kind::Unavailable);
  }
  // Quiet notices ("relation already exists, skipping") and a fixed, plain text form.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  PGresult* res = PQexec(conn, "SET client_min_messages = warning; SET standard_conforming_strings = on; "
                               "SET client_encoding = 'UTF8'");
  PQclear(res);
  return std::make_unique<Connection>(conn);
}

void PostgresStore::GiveBack(std::unique_ptr<Connection> conn) {
  {
    std::lock_guard lock(mutex_);
    if (conn && PQstatus(conn->conn) == CONNECTION_OK && PQtransactionStatus(conn->conn) == PQTRANS_IDLE) {
      free_.push_back(std::move(conn));
    } else {
      conn.reset();
      --open_;
    }
  }
  freed_.notify_one();
}

PostgresStore::Connection* PostgresStore::Bound() {
  std::lock_guard lock(boundMutex_);
  auto it = bound_.find(std::this_thread::get_id());
  return it == bound_.end() ? nullptr : it->second.conn.get();
}

PostgresStore::Result PostgresStore::RunOn(Connection& c, std::string_view sql, const std::vector<StoreValue>& params,
                                           bool collect) {
  std::string key(sql);
  auto it = c.prepared.find(key);
  if (it == c.prepared.end()) {
    if (c.prepared.size() >= Connection::kMaxKept) {
      PQclear(PQexec(c.conn, "DEALLOCATE ALL"));
      c.prepared.clear();
    }
    std::string name = "m" + std::to_string(reinterpret_cast<uintptr_t>(&c) & 0xffff) + "_" +
                       std::to_string(c.prepared.size());
    // A name used before a DEALLOCATE ALL may come back: it was dropped with the others.
    PGresult* res = PQprepare(c.conn, name.c_str(), NumberedParameters(sql).c_str(), 0, nullptr);
    ClearOnExit clear{res};
    if (PQresultStatus(res) != PGRES_COMMAND_OK)
      throw StoreError("prepare failed: " + Trimmed(PQerrorMessage(c.conn)) + ": " + key, KindOf(res, c.conn));
    it = c.prepared.emplace(std::move(key), std::move(name)).first;
  }
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  for (size_t i = 0; i < params.size(); ++i) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            values[i] = nullptr;
          } else {
            if constexpr (std::is_same_v<T, std::string>) texts[i] = v;
            else if constexpr (std::is_same_v<T, double>) texts[i] = fmt::format("{}", v);
            else texts[i] = std::to_string(v);
            values[i] = texts[i].c_str();
          }
        },
        params[i]);
  }
  PGresult* res = PQexecPrepared(c.conn, it->second.c_str(), static_cast<int>(params.size()), values.data(), nullptr,
                                 nullptr, 0);
  ClearOnExit clear{res};
  const ExecStatusType status = PQresultStatus(res);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    throw StoreError("statement failed: " + Trimmed(PQresultErrorMessage(res ? res : nullptr)) + ": " +
                         std::string(sql),
                     KindOf(res, c.conn));
  }
  Result out;
  const char* changed = PQcmdTuples(res);
  if (changed && *changed) out.changed = std::atoi(changed);
  if (collect && status == PGRES_TUPLES_OK) {
    const int rows = PQntuples(res);
    const int columns = PQnfields(res);
    out.rows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      std::vector<StoreValue> row;
      row.reserve(static_cast<size_t>(columns));
      for (int col = 0; col < columns; ++col) row.push_back(ValueOf(res, r, col));
      out.rows.emplace_back(std::move(row));
    }
  }
  return out;
}

PostgresStore::GiveBackOnExit::~GiveBackOnExit() { store.GiveBack(std::move(conn)); }

PostgresStore::Result PostgresStore::Run(std::string_view sql, const std::vector<StoreValue>& params, bool collect) {
  if (Connection* bound = Bound()) return RunOn(*bound, sql, params, collect);
  auto conn = Take();
  const GiveBackOnExit giveBack{*this, conn};
  try {
    return RunOn(*conn, sql, params, collect);
  } catch (const StoreError& e) {
    // A statement outside a transaction that met a lost connection runs once more on a new one
    // (the database restarted since the connection was last used).
    if (!e.IsUnavailable()) throw;
    conn.reset();
    GiveBack(nullptr);
    conn = Take();
    return RunOn(*conn, sql, params, collect);
  }
}

void PostgresStore::Script(Connection& c, std::string_view sql) {
  PGresult* res = PQexec(c.conn, std::string(sql).c_str());
  ClearOnExit clear{res};
  const ExecStatusType status = PQresultStatus(res);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw StoreError("script failed: " + Trimmed(PQerrorMessage(c.conn)), KindOf(res, c.conn));
}

int PostgresStore::Exec(std::string_view sql, const std::vector<StoreValue>& params) {
  struct Note {
    PostgresStore& store;
    std::string_view sql;
    ~Note() { store.NoteWrite(sql); }
  } note{*this, sql};
  return Run(sql, params, false).changed;
}

std::vector<StoreRow> PostgresStore::Query(std::string_view sql, const std::vector<StoreValue>& params) {
  struct Note {
    PostgresStore& store;
    std::string_view sql;
    ~Note() { store.NoteWrite(sql); }
  } note{*this, sql};  // INSERT … RETURNING writes too
  return Run(sql, params, true).rows;
}

void PostgresStore::ExecScript(std::string_view sql) {
  struct Note {
    PostgresStore& store;
    ~Note() {
      if (store.Bound()) catalogueWrittenInTransaction = true;
      else ++store.catalogueVersion_;
    }
  } note{*this};  // scripts are rare (the schema): any of them may touch the catalogue
  if (Connection* bound = Bound()) return Script(*bound, sql);
  auto conn = Take();
  const GiveBackOnExit giveBack{*this, conn};
  Script(*conn, sql);
}

void PostgresStore::Transaction(const std::function<void()>& work) {
  const auto self = std::this_thread::get_id();
  Connection* conn = Bound();
  int depth = 0;
  if (!conn) {
    auto taken = Take();
    conn = taken.get();
    std::lock_guard lock(boundMutex_);
    bound_[self] = Binding{std::move(taken), 0};
  }
  {
    std::lock_guard lock(boundMutex_);
    depth = bound_[self].depth++;
  }
  auto release = [&] {
    std::unique_ptr<Connection> done;
    {
      std::lock_guard lock(boundMutex_);
      auto it = bound_.find(self);
      if (--it->second.depth == 0) {
        done = std::move(it->second.conn);
        bound_.erase(it);
      }
    }
    if (done) {
      // Committed or rolled back: a catalogue write inside counts now, after its commit.
      if (catalogueWrittenInTransaction) ++catalogueVersion_;
      catalogueWrittenInTransaction = false;
      GiveBack(std::move(done));
    }
  };
  const std::string savepoint = "nested_" + std::to_string(depth);
  ++transactionsOnThread;
  struct Leave {
    ~Leave() { --transactionsOnThread; }
  } leave;
  try {
    Script(*conn, depth > 0 ? "SAVEPOINT " + savepoint : std::string("BEGIN"));
  } catch (...) {
    release();
    throw;
  }
  try {
    work();
    Script(*conn, depth > 0 ? "RELEASE SAVEPOINT " + savepoint : std::string("COMMIT"));
  } catch (...) {
    try {
      Script(*conn, depth > 0 ? "ROLLBACK TO SAVEPOINT " + savepoint + "; RELEASE SAVEPOINT " + savepoint
                              : std::string("ROLLBACK"));
    } catch (const StoreError& e) {
      Log::Error("store: rollback failed: {}", e.what());
    }
    release();
    throw;
  }
  release();
}

std::vector<std::string> PostgresStore::Columns(const std::string& table) {
  std::vector<std::string> columns;
  for (const StoreRow& row : Query("SELECT column_name FROM information_schema.columns WHERE table_name = ? "
                                   "AND table_schema = current_schema() ORDER BY ordinal_position",
                                   {table}))
    columns.push_back(row.Text(0));
  return columns;
}

}  // namespace mirel
