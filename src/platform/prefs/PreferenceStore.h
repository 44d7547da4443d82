#pragma once
// The persistent key-value preference store: string, int and float values by key, kept in an
// SQLite file (WAL journal) in the data folder. The portal keeps the access token, "FilmHistory"
// and "READKEY" here.
//
// Types: a key holds one value of one type. Setting a key with another type replaces the value
// and its type. Reading a key with a type other than the one it holds returns the default, as
// reading a missing key does (GetInt("token", 0) on a string is 0).
//
// Durability: every Set and Delete is its own committed transaction; once it returns, the value
// survives the process being killed. Save() checkpoints the journal into the main file and
// flushes both to disk, so what was set before it survives a power loss as well.
//
// Files: the store and its journal files are created 0600, their folder 0700.
//
// Opening a file that is not a readable store (corrupt, truncated, another format) keeps the
// broken file aside as "<name>.broken-<time>", logs that once, and starts an empty store. When even
// that fails (the folder is not writable), the store runs in memory for this run and says so.
//
// One thread uses a store at a time (the main thread); the statements are prepared once.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace mirel {

enum class PreferenceOpenStatus {
  Opened,        // an existing store was opened
  Created,       // no store existed; a new empty one was made
  Recovered,     // the file was unreadable; it was kept aside and a new empty store made
  MemoryOnly,    // no file could be opened; values last for this run only
};

enum class PreferenceType { None, String, Int, Float };

struct PreferenceOpenResult;

class PreferenceStore {
 public:
  // The store's file name inside the data folder.
  static constexpr const char* kFileName = "preferences.db";

  // Opens or creates the store at `path`. Never fails: see PreferenceOpenStatus.
  static PreferenceOpenResult Open(const std::filesystem::path& path);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;

  // Each returns true once the value is committed; false (and one logged error) otherwise.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key) const;
  // The type of value the key holds; None when absent.
  PreferenceType TypeOf(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Makes every committed value durable across a power loss (checkpoint and flush to disk).
  bool Save();

  const std::filesystem::path& Path() const { return path_; }
  bool InMemory() const { return path_.empty(); }

 private:
  PreferenceStore(sqlite3* db, std::filesystem::path path);
  bool Prepare();
  bool Put(std::string_view key, PreferenceType type, sqlite3_stmt* bind);
  sqlite3_stmt* Lookup(std::string_view key) const;  // stepped to its row, or null
  bool Fail(std::string_view what) const;

  sqlite3* db_;
  std::filesystem::path path_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

struct PreferenceOpenResult {
  std::unique_ptr<PreferenceStore> store;  // never null
  PreferenceOpenStatus status;
  std::string message;                     // what went wrong, for Recovered and MemoryOnly
  std::filesystem::path brokenFile;        // where the unreadable file was kept (Recovered)
};

}  // namespace mirel
