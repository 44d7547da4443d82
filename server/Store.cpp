#include "server/Store.h"

#include <sqlite3.h>

#include <charconv>

#include "platform/log/Log.h"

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

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
      throw StoreError(fmt::format("prepare failed: {}: {}", sqlite3_errmsg(db), sql));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(const std::vector<StoreValue>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
      int index = static_cast<int>(i + 1);
      int rc = std::visit(
          [&](const auto& value) -> int {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) return sqlite3_bind_null(stmt_, index);
            else if constexpr (std::is_same_v<T, int64_t>) return sqlite3_bind_int64(stmt_, index, value);
            else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(stmt_, index, value);
            else
              return sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                       SQLITE_TRANSIENT);
          },
          params[i]);
      if (rc != SQLITE_OK) throw StoreError(fmt::format("bind {} failed: {}", index, sqlite3_errmsg(db_)));
    }
  }

  // Steps once; true while a row is available.
  bool Step(std::string_view sql) {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(fmt::format("statement failed: {}: {}", sqlite3_errmsg(db_), sql));
  }

  StoreRow Row() const {
    int n = sqlite3_column_count(stmt_);
    std::vector<StoreValue> values;
    values.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(stmt_, c)) {
        case SQLITE_NULL: values.emplace_back(nullptr); break;
        case SQLITE_INTEGER: values.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt_, c))); break;
        case SQLITE_FLOAT: values.emplace_back(sqlite3_column_double(stmt_, c)); break;
        default: {
          auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
          values.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, c))));
        }
      }
    }
    return StoreRow(std::move(values));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

Store::Store(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.string().c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(fmt::format("cannot open store {}: {}", file.string(), message));
  }
  sqlite3_busy_timeout(db_, 5000);
  ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

Store::~Store() { sqlite3_close(db_); }

int Store::Exec(std::string_view sql, const std::vector<StoreValue>& params) {
  std::lock_guard lock(mutex_);
  Statement statement(db_, sql);
  statement.Bind(params);
  while (statement.Step(sql)) {
  }
  return sqlite3_changes(db_);
}

void Store::ExecScript(std::string_view sql) {
  std::lock_guard lock(mutex_);
  std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StoreError(fmt::format("script failed: {}", message));
  }
}

std::vector<StoreRow> Store::Query(std::string_view sql, const std::vector<StoreValue>& params) {
  std::lock_guard lock(mutex_);
  Statement statement(db_, sql);
  statement.Bind(params);
  std::vector<StoreRow> rows;
  while (statement.Step(sql)) rows.push_back(statement.Row());
  return rows;
}

StoreValue Store::Scalar(std::string_view sql, const std::vector<StoreValue>& params) {
  auto rows = Query(sql, params);
  if (rows.empty() || rows.front().Size() == 0) return nullptr;
  return rows.front().Value(0);
}

int64_t Store::LastInsertId() {
  std::lock_guard lock(mutex_);
  return sqlite3_last_insert_rowid(db_);
}

void Store::Transaction(const std::function<void()>& work) {
  std::lock_guard lock(mutex_);
  // A transaction inside another (same thread, the mutex is recursive) becomes a savepoint, so
  // helpers that open their own transaction can be called from within one.
  const bool nested = transactionDepth_ > 0;
  const std::string savepoint = "nested_" + std::to_string(transactionDepth_);
  ExecScript(nested ? "SAVEPOINT " + savepoint : std::string("BEGIN IMMEDIATE"));
  ++transactionDepth_;
  try {
    work();
    --transactionDepth_;
    ExecScript(nested ? "RELEASE " + savepoint : std::string("COMMIT"));
  } catch (...) {
    --transactionDepth_;
    try {
      ExecScript(nested ? "ROLLBACK TO " + savepoint + "; RELEASE " + savepoint : std::string("ROLLBACK"));
    } catch (const StoreError& e) {
      Log::Error("store: rollback failed: {}", e.what());
    }
    throw;
  }
}

}  // namespace mirel
