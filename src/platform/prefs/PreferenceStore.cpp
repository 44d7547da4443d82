/*
 * Keeps typed key/value preferences in a SQLite table, falling back to an in-memory database when
 * the file cannot be used. Open() creates or checks the file, moves a corrupt one aside, and wraps
 * the connection in a store holding four prepared statements. Reads go through Lookup() and
 * setters through Put(); both reuse those statements, so each use must end with a reset. Each
 * write commits on its own, and Save() forces the journal to disk. The file's connection is opened
 * without SQLite's mutex, so calls from different threads must not overlap.
 */
#include "platform/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace mirel {
namespace fs = std::filesystem;
namespace {

// value has no declared type, so SQLite stores blobs, integers and reals just as they are bound,
// and the type column says which one to expect. An existing table of another shape passes IF NOT
// EXISTS; Prepare() catches it later.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

// Why opening failed: the file is not a usable store (keep it aside, start again) or the file
// cannot be reached at all (leave it alone).
enum class OpenFailure { None, Unreadable, Unreachable };

// db is set only when failure is None, and the caller then owns it; on failure the connection has
// already been closed.
struct Attempt {
  sqlite3* db = nullptr;
  OpenFailure failure = OpenFailure::None;
  std::string message;
};

// Binds a key; an empty key is bound as an empty text, never as NULL.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  // A null pointer would bind NULL, which an empty view may hold, hence the "". SQLITE_STATIC
  // makes no copy, so the key's bytes must stay alive until the statement has been stepped.
  sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                    SQLITE_STATIC);
}

bool IsCorruption(int code) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX, 779, becomes 11,
  // which is SQLITE_CORRUPT.
  code &= 0xFF;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT ||
         code == SQLITE_SCHEMA;
}

// Closes the connection even after a failed open, which can still hand back a handle. The message
// is copied before the close because sqlite3_errmsg() points into the connection; with no handle
// the text comes from the code alone.
Attempt Fail(sqlite3* db, int code, std::string_view step) {
  Attempt a;
  a.failure = IsCorruption(code) ? OpenFailure::Unreadable : OpenFailure::Unreachable;
  a.message = fmt::format("{}: {}", step, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  sqlite3_close_v2(db);
  return a;
}

// Opens the file, switches on the WAL journal, makes the table and checks the file's pages.
Attempt TryOpen(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "open");
  sqlite3_extended_result_codes(db, 1);
  // Waits up to two seconds for another connection's lock. A lock held longer gives SQLITE_BUSY,
  // which counts as Unreachable, so a store in use is not moved aside.
  sqlite3_busy_timeout(db, 2000);
  // NORMAL with WAL: a commit is in the journal before it returns (safe against a process kill);
  // the journal is flushed to disk at checkpoints, which Save() forces.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
    // SQLite reads the file lazily, so a file that is not a database usually fails here and not at
    // the open.
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, sql);
  }
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "quick_check");
  rc = sqlite3_step(check);
  // The first row is "ok" for a sound file, otherwise a description of a problem. It is copied
  // because the text belongs to the statement finalized next.
  std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return Fail(db, rc, "quick_check");
  if (verdict != "ok") {
    // The code is passed only to classify the file as Unreadable. The check itself ran without
    // error, so the connection's message would not name the problem and is replaced by the
    // verdict.
    Attempt a = Fail(db, SQLITE_CORRUPT, "quick_check");
    a.message = "quick_check: " + verdict;
    return a;
  }
  return Attempt{db, OpenFailure::None, {}};
}

// Creates an empty store file private to the user, so SQLite's journal files (which copy the
// main file's mode) are private too.
bool CreatePrivateFile(const fs::path& path, std::string& error) {
  // O_EXCL creates the file with its private mode in one step and leaves an existing file
  // untouched. SQLite accepts the resulting empty file as a new database.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return true;
    error = fmt::format("create {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  ::close(fd);
  return true;
}

fs::path BrokenName(const fs::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path candidate = path.string() + ".broken-" + stamp;
  // The stamp is only precise to the second, so a name already taken gets -2, then -3, up to -999.
  for (int n = 2; Files::Exists(candidate) && n < 1000; ++n) {
    candidate = path.string() + fmt::format(".broken-{}-{}", stamp, n);
  }
  return candidate;
}

// Moves the unreadable store and its journal files aside; true when the main file moved.
bool KeepAside(const fs::path& path, const fs::path& broken, std::string& error) {
  // The main file goes first: if it cannot be moved, its journal files stay beside it.
  if (::rename(path.c_str(), broken.c_str()) != 0) {
    error = fmt::format("cannot move {} aside: {}", path.string(), std::strerror(errno));
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = path.string() + suffix;
    // SQLite finds these files by the main file's name. Renaming them to match keeps them with the
    // old data and out of the new store's way.
    if (Files::Exists(side)) ::rename(side.c_str(), (broken.string() + suffix).c_str());
  }
  return true;
}

}  // namespace

PreferenceOpenResult PreferenceStore::Open(const fs::path& path) {
  PreferenceOpenResult result;
  // The fallback for each failure in Open(). It reuses result, so a brokenFile recorded earlier is
  // still reported when recovery fails halfway.
  auto memoryOnly = [&](std::string why) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    result.store.reset(new PreferenceStore(db, {}));
    result.store->Prepare();
    result.status = PreferenceOpenStatus::MemoryOnly;
    result.message = std::move(why);
    Log::Error("preference store {}: {}; preferences will last for this run only", path.string(),
               result.message);
    // result is captured by reference, so without the move the return would try to copy it.
    return std::move(result);
  };

  if (path.empty()) return memoryOnly("no file given");
  if (path.has_parent_path()) {
    if (auto made = Files::CreateDirectories(path.parent_path(), FileAccess::Private); !made) {
      return memoryOnly(made.Error());
    }
  }
  // Asked before CreatePrivateFile(), after which the file exists either way; it separates Opened
  // from Created.
  const bool existed = Files::Exists(path);
  std::string error;
  if (!CreatePrivateFile(path, error)) return memoryOnly(error);

  Attempt attempt = TryOpen(path.string());
  // The cause may be permissions or a lock rather than bad data, so the file stays where it is.
  if (attempt.failure == OpenFailure::Unreachable) return memoryOnly(attempt.message);
  if (attempt.failure == OpenFailure::Unreadable) {
    fs::path broken = BrokenName(path);
    if (!KeepAside(path, broken, error)) return memoryOnly(attempt.message + "; " + error);
    Log::Error("preference store {} is unreadable ({}); kept it as {} and started an empty store",
               path.string(), attempt.message, broken.string());
    result.message = attempt.message;
    result.brokenFile = broken;
    if (!CreatePrivateFile(path, error)) return memoryOnly(error);
    attempt = TryOpen(path.string());
    // A fresh file that fails too, for whatever reason, ends in memory; nothing is moved aside a
    // second time.
    if (attempt.failure != OpenFailure::None) return memoryOnly(attempt.message);
    result.status = PreferenceOpenStatus::Recovered;
  } else {
    result.status = existed ? PreferenceOpenStatus::Opened : PreferenceOpenStatus::Created;
  }
  ::chmod(path.c_str(), 0600);
  // The store now owns the connection, so dropping the store below also closes it.
  result.store.reset(new PreferenceStore(attempt.db, path));
  // Preparing the statements fails if an existing preferences table lacks the expected columns.
  // The file is then left in place, not treated as broken.
  if (!result.store->Prepare()) {
    result.store.reset();
    return memoryOnly("the preferences table is not of this program's shape");
  }
  return result;
}

PreferenceStore::PreferenceStore(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {}

PreferenceStore::~PreferenceStore() {
  // Statements go first: sqlite3_close_v2() keeps a connection alive while any of its statements
  // remain.
  for (sqlite3_stmt* s : {select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

// The numbered parameters are a contract with the callers: ?1 is the key, ?2 the type and ?3 the
// value. SQLITE_PREPARE_PERSISTENT tells SQLite that the statements will be kept for long.
bool PreferenceStore::Prepare() {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } const statements[] = {
      {&select_, "SELECT type, value FROM preferences WHERE key = ?1"},
      {&upsert_, "INSERT OR REPLACE INTO preferences(key, type, value) VALUES (?1, ?2, ?3)"},
      {&delete_, "DELETE FROM preferences WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM preferences"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
      return Fail("prepare");
    }
  }
  return true;
}

// Returns false so that callers can log and report failure in one statement.
bool PreferenceStore::Fail(std::string_view what) const {
  Log::Error("preference store {}: {}: {}", InMemory() ? std::string("(memory)") : path_.string(),
             what, sqlite3_errmsg(db_));
  return false;
}

// On a hit, returns select_ standing on its row, with type in column 0 and value in column 1. The
// caller must read what it needs and then reset it, as an open row keeps a read transaction going.
sqlite3_stmt* PreferenceStore::Lookup(std::string_view key) const {
  sqlite3_reset(select_);
  BindKey(select_, key);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) return select_;
  // A read error is logged and then looks like a missing key, so getters return their fallback.
  if (rc != SQLITE_DONE) Fail(fmt::format("read \"{}\"", key));
  sqlite3_reset(select_);
  return nullptr;
}

PreferenceType PreferenceStore::TypeOf(std::string_view key) const {
  sqlite3_stmt* row = Lookup(key);
  if (!row) return PreferenceType::None;
  int type = sqlite3_column_int(row, 0);
  sqlite3_reset(row);
  // Put() writes the enum's number, so stored files depend on these values keeping their meaning.
  // An unknown number reads as None, and HasKey() then says false.
  switch (type) {
    case 1: return PreferenceType::String;
    case 2: return PreferenceType::Int;
    case 3: return PreferenceType::Float;
    default: return PreferenceType::None;
  }
}

bool PreferenceStore::HasKey(std::string_view key) const { return TypeOf(key) != PreferenceType::None; }

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  sqlite3_stmt* row = Lookup(key);
  std::string out(fallback);
  if (row && sqlite3_column_int(row, 0) == 1) {
    // A zero-length blob comes back as a null pointer, hence the "" below. The bytes belong to the
    // row, so they are copied before the reset.
    const void* data = sqlite3_column_blob(row, 1);
    int size = sqlite3_column_bytes(row, 1);
    out.assign(data ? static_cast<const char*>(data) : "", static_cast<size_t>(size));
  }
  if (row) sqlite3_reset(row);
  return out;
}

// Types are not converted: after SetString("n", "5"), GetInt("n", 7) finds type 1 instead of 2 and
// returns 7.
int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  sqlite3_stmt* row = Lookup(key);
  int out = fallback;
  if (row && sqlite3_column_int(row, 0) == 2) out = sqlite3_column_int(row, 1);
  if (row) sqlite3_reset(row);
  return out;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  sqlite3_stmt* row = Lookup(key);
  float out = fallback;
  if (row && sqlite3_column_int(row, 0) == 3) out = static_cast<float>(sqlite3_column_double(row, 1));
  if (row) sqlite3_reset(row);
  return out;
}

// Expects the value to be bound at ?3 already, then adds key and type and runs the statement.
// Since the row is replaced whole, a key can change type.
bool PreferenceStore::Put(std::string_view key, PreferenceType type, sqlite3_stmt* bound) {
  BindKey(bound, key);
  sqlite3_bind_int(bound, 2, static_cast<int>(type));
  int rc = sqlite3_step(bound);
  sqlite3_reset(bound);
  // Drops the pointers to the caller's key and value, which SQLite did not copy.
  sqlite3_clear_bindings(bound);
  if (rc != SQLITE_DONE) return Fail(fmt::format("write \"{}\"", key));
  return true;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Stored as a blob so every byte comes back as it went in.
  sqlite3_bind_blob(upsert_, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                    SQLITE_STATIC);
  return Put(key, PreferenceType::String, upsert_);
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  sqlite3_bind_int(upsert_, 3, value);
  return Put(key, PreferenceType::Int, upsert_);
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  // A finite float widens to double without loss, so GetFloat() gives back the same value.
  sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
  return Put(key, PreferenceType::Float, upsert_);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  BindKey(delete_, key);
  int rc = sqlite3_step(delete_);
  sqlite3_reset(delete_);
  sqlite3_clear_bindings(delete_);
  // Deleting a key that does not exist also ends in SQLITE_DONE and returns true.
  if (rc != SQLITE_DONE) return Fail(fmt::format("delete \"{}\"", key));
  return true;
}

bool PreferenceStore::DeleteAll() {
  int rc = sqlite3_step(deleteAll_);
  sqlite3_reset(deleteAll_);
  if (rc != SQLITE_DONE) return Fail("delete all");
  return true;
}

bool PreferenceStore::Save() {
  if (InMemory()) return false;
  // With synchronous=NORMAL a checkpoint flushes the journal, copies it into the main file and
  // flushes that: afterwards every committed value is on disk. TRUNCATE also empties the journal.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // TRUNCATE has to wait for other connections. If they outlast the busy timeout this returns
  // false, while the committed values remain in the journal.
  if (rc != SQLITE_OK) return Fail("save");
  return true;
}

}  // namespace mirel
