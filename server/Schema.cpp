/*
 * Builds the store's SQL script for SQLite or PostgreSQL and runs it. SchemaText takes the table
 * definitions, rewrites their types for PostgreSQL, and appends the triggers that announce
 * catalogue changes; CreateSchema executes the result in one transaction and tries again after
 * most store errors. The script is meant to run against a store that already has its tables, so
 * its statements must be repeatable. The list of catalogue tables drives both the triggers and
 * IsCatalogueTable, which keeps the two in agreement.
 */
#include "server/Schema.h"

#include <chrono>
#include <regex>
#include <thread>

#include "platform/log/Log.h"
#include "server/Store.h"

namespace mirel {
namespace {

// Written in SQLite's types; SchemaText turns them into PostgreSQL's.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS members (
  id INTEGER PRIMARY KEY,
  phone TEXT NOT NULL UNIQUE,
  username TEXT NOT NULL,
  nick_name TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
-- The login codes of the member service: one pending code per number (its hash, never the code),
-- its expiry and the wrong tries left. An empty code_hash means used up or void.
CREATE TABLE IF NOT EXISTS sms_codes (
  phone TEXT PRIMARY KEY, code_hash TEXT NOT NULL, expires_ms INTEGER NOT NULL, tries_left INTEGER NOT NULL
);
-- Counted events of the login guards, forgotten once older than their window: "sms-phone",
-- "sms-client" (codes asked for), "login-phone", "login-client" (signed logins).
CREATE TABLE IF NOT EXISTS guard_events (
  id INTEGER PRIMARY KEY, kind TEXT NOT NULL, subject TEXT NOT NULL, at_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS guard_events_by_subject ON guard_events(kind, subject, at_ms);
CREATE INDEX IF NOT EXISTS guard_events_by_time ON guard_events(at_ms);
-- Signatures of signed logins seen, until their timestamp leaves the accepted window.
CREATE TABLE IF NOT EXISTS login_signatures (
  signature TEXT PRIMARY KEY, forget_after_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS login_signatures_by_time ON login_signatures(forget_after_ms);
-- Once-only work shared by every server process on the store: "catalogue" (the demo catalogue
-- is loaded) and "sweep:<name>" (when that sweep may run next).
CREATE TABLE IF NOT EXISTS server_state (name TEXT PRIMARY KEY, value TEXT NOT NULL, until_ms INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens (
  token_hash TEXT PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id),
  created_at INTEGER NOT NULL
);

-- Catalogue. Picture and media columns hold paths relative to /files/; replies make them absolute.
CREATE TABLE IF NOT EXISTS categories (
  id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, category_type TEXT NOT NULL, name TEXT NOT NULL,
  pid INTEGER NOT NULL DEFAULT 0, levels INTEGER NOT NULL DEFAULT 1, sort INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS labels (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS films (
  id INTEGER PRIMARY KEY, teleplay_code TEXT NOT NULL UNIQUE, name TEXT NOT NULL, synopsis TEXT NOT NULL,
  poster TEXT NOT NULL, grade REAL NOT NULL, lable_ids TEXT NOT NULL, lable_names TEXT NOT NULL,
  category_ids TEXT NOT NULL, two_category_ids TEXT NOT NULL, category_names TEXT NOT NULL,
  cost_types TEXT NOT NULL, cost_type_names TEXT NOT NULL, director TEXT NOT NULL, protagonist TEXT NOT NULL,
  region TEXT NOT NULL, show_epoch TEXT NOT NULL, language TEXT NOT NULL, spell TEXT NOT NULL,
  tow_category TEXT, show_content_name TEXT NOT NULL, channel_type TEXT NOT NULL,
  play_amount INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS episodes (
  id INTEGER PRIMARY KEY, teleplay_code TEXT NOT NULL, content_code TEXT NOT NULL, name TEXT NOT NULL,
  positive_url TEXT NOT NULL, short_url TEXT, sort INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS episodes_by_code ON episodes(teleplay_code, sort);
CREATE TABLE IF NOT EXISTS fictions (
  id INTEGER PRIMARY KEY, fiction_code TEXT NOT NULL UNIQUE, name TEXT NOT NULL, author TEXT NOT NULL,
  cover TEXT NOT NULL, synopsis TEXT NOT NULL, lable_ids TEXT NOT NULL, cost_types TEXT NOT NULL,
  category_ids TEXT NOT NULL, two_category_ids TEXT NOT NULL, one_category_name TEXT NOT NULL,
  two_category_name TEXT NOT NULL, category_names TEXT NOT NULL, spell TEXT NOT NULL,
  channel_type TEXT NOT NULL, created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS chapters (
  id INTEGER PRIMARY KEY, fiction_code TEXT NOT NULL, item_code TEXT NOT NULL, name TEXT NOT NULL,
  file TEXT NOT NULL, text TEXT NOT NULL, sort INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS chapters_by_code ON chapters(fiction_code, sort);
CREATE TABLE IF NOT EXISTS apps (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, introduce TEXT NOT NULL, icon TEXT NOT NULL,
  download_url TEXT NOT NULL, package_name TEXT NOT NULL, lable_ids TEXT NOT NULL, lable_names TEXT NOT NULL,
  category_ids TEXT NOT NULL, category_names TEXT NOT NULL, shots TEXT NOT NULL, created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS singers (
  id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, name TEXT NOT NULL, spell TEXT NOT NULL,
  poster TEXT NOT NULL, introduction TEXT NOT NULL, category_id INTEGER NOT NULL, hot INTEGER NOT NULL DEFAULT 0,
  plays INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS songs (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, spell TEXT NOT NULL, singer_code TEXT NOT NULL,
  singer TEXT NOT NULL, poster TEXT NOT NULL, lyric TEXT NOT NULL, lyric_text TEXT NOT NULL,
  content_url TEXT NOT NULL, content_code TEXT NOT NULL, channel_type TEXT NOT NULL, cost_types TEXT NOT NULL,
  category_ids TEXT NOT NULL, two_category_ids TEXT NOT NULL, category_names TEXT NOT NULL,
  play_amount INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS songs_by_singer ON songs(singer_code);
-- Per-category recommendations of every kind (1 film, 2 fiction, 3 karaoke, 4 app).
CREATE TABLE IF NOT EXISTS recommends (
  id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, category_id INTEGER NOT NULL, content_id TEXT NOT NULL,
  name TEXT NOT NULL, img TEXT NOT NULL, location INTEGER NOT NULL, content_type TEXT NOT NULL, sort INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS home_recommends (
  id INTEGER PRIMARY KEY, type INTEGER NOT NULL, plate_location INTEGER NOT NULL, location INTEGER NOT NULL,
  content_id TEXT NOT NULL, name TEXT NOT NULL, img TEXT NOT NULL, content_type TEXT NOT NULL,
  category_id TEXT NOT NULL, category_name TEXT NOT NULL, sort INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS prefectures (
  id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, category_id INTEGER NOT NULL, name TEXT NOT NULL, sort INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS prefecture_contents (
  id INTEGER PRIMARY KEY, prefecture_id INTEGER NOT NULL, content_id TEXT NOT NULL, content_name TEXT NOT NULL,
  img TEXT NOT NULL, sort INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS specials (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, cover TEXT NOT NULL, background TEXT NOT NULL,
  category INTEGER NOT NULL, order_by_type TEXT NOT NULL, sort INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS special_contents (
  id INTEGER PRIMARY KEY, special_id INTEGER NOT NULL, content_id TEXT NOT NULL, content_name TEXT NOT NULL,
  img TEXT NOT NULL, sort INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS messages (
  id INTEGER PRIMARY KEY, content TEXT NOT NULL, interval_time INTEGER NOT NULL, sort INTEGER NOT NULL
);

-- User data, one row per member and item.
CREATE TABLE IF NOT EXISTS watch_records (
  id INTEGER PRIMARY KEY, member_id INTEGER NOT NULL REFERENCES members(id), watch_type INTEGER NOT NULL,
  watch_id TEXT NOT NULL, content_id INTEGER NOT NULL DEFAULT 0, content_num INTEGER NOT NULL DEFAULT 0,
  progress TEXT NOT NULL DEFAULT '', updated_at INTEGER NOT NULL,
  UNIQUE(member_id, watch_type, watch_id)
);
CREATE TABLE IF NOT EXISTS collects (
  id INTEGER PRIMARY KEY, member_id INTEGER NOT NULL REFERENCES members(id), collect_type INTEGER NOT NULL,
  collect_id TEXT NOT NULL, created_at INTEGER NOT NULL,
  UNIQUE(member_id, collect_type, collect_id)
);
-- The request desk: status 0 requested, 1 sung; "top" orders entries set on top first.
CREATE TABLE IF NOT EXISTS song_requests (
  id INTEGER PRIMARY KEY, member_id INTEGER NOT NULL REFERENCES members(id), song_id INTEGER NOT NULL,
  status INTEGER NOT NULL DEFAULT 0, top INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL
);
-- One waiting request per song and member, whichever server process takes it. A store made
-- before this rule may hold doubles: the oldest of each is kept.
DELETE FROM song_requests WHERE status = 0 AND id NOT IN (
  SELECT MIN(id) FROM song_requests WHERE status = 0 GROUP BY member_id, song_id);
CREATE UNIQUE INDEX IF NOT EXISTS song_requests_one_waiting ON song_requests(member_id, song_id) WHERE status = 0;
CREATE INDEX IF NOT EXISTS song_requests_by_member ON song_requests(member_id, status);
CREATE TABLE IF NOT EXISTS song_likes (
  id INTEGER PRIMARY KEY, member_id INTEGER NOT NULL REFERENCES members(id), song_id INTEGER NOT NULL,
  created_at INTEGER NOT NULL, UNIQUE(member_id, song_id)
);
-- Usage counters of the open statistics paths.
CREATE TABLE IF NOT EXISTS statistics (
  name TEXT NOT NULL, subject TEXT NOT NULL, count INTEGER NOT NULL DEFAULT 0, total INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(name, subject)
);
)sql";

// The tables whose rows make up the catalogue that open paths answer from.
constexpr const char* kCatalogueTables[] = {
    "categories", "labels",   "films",      "episodes",     "fictions",    "chapters",
    "apps",       "singers",  "songs",      "recommends",   "home_recommends", "prefectures",
    "prefecture_contents",    "specials",   "special_contents", "messages"};

// Every change of a catalogue table is announced, so that replies kept from the catalogue are
// dropped, whichever process (or outside tool) made the change. SQLite counts changes in a row
// that every connection can read; PostgreSQL notifies the listening processes at commit.
std::string CatalogueChangeText(StoreDialect dialect) {
  // This text must run after the table definitions, since a trigger can only be created on an
  // existing table. A new catalogue table has to be added to kCatalogueTables as well; otherwise
  // its changes go unannounced and replies kept from it stay in use.
  std::string text;
  if (dialect == StoreDialect::Sqlite) {
    // The CHECK holds the table to a single row, and DO NOTHING leaves its count alone when the
    // script runs again. Resetting it to 0 would let the count return to numbers that kept replies
    // already carry.
    text += "CREATE TABLE IF NOT EXISTS catalogue_version (id INTEGER PRIMARY KEY CHECK (id = 1), "
            "version INTEGER NOT NULL);\n"
            "INSERT INTO catalogue_version(id, version) VALUES(1, 0) ON CONFLICT(id) DO NOTHING;\n";
    // A SQLite trigger names one event, so each table gets three, such as films_changed_INSERT: 48
    // for the 16 tables. They fire per row, so inserting 100 rows raises the version by 100; only
    // the fact that it differs matters. The update belongs to the transaction that made the
    // change, so a rollback takes back both.
    for (const char* table : kCatalogueTables)
      for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        text += std::string("CREATE TRIGGER IF NOT EXISTS ") + table + "_changed_" + op + " AFTER " + op + " ON " +
                table + " BEGIN UPDATE catalogue_version SET version = version + 1 WHERE id = 1; END;\n";
    return text;
  }
  // The payload is empty because the channel alone carries the news, and PostgreSQL folds equal
  // notifications of one transaction into one. The channel name is pasted inside a quoted literal,
  // so it must not contain a quote. RETURN NULL is fine here, since the result of an AFTER trigger
  // is ignored.
  text += std::string("CREATE OR REPLACE FUNCTION catalogue_changed() RETURNS trigger LANGUAGE plpgsql AS $$ "
                      "BEGIN PERFORM pg_notify('") + kCatalogueChannel + "', ''); RETURN NULL; END $$;\n";
  // One trigger per table covers all four events. It fires once per statement, so a bulk load does
  // not call the function for each row, and TRUNCATE can only be caught at statement level. A
  // statement that touches no row still notifies, which costs a needless refresh but no wrong
  // reply.
  for (const char* table : kCatalogueTables)
    text += std::string("CREATE OR REPLACE TRIGGER ") + table + "_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON " +
            table + " FOR EACH STATEMENT EXECUTE FUNCTION catalogue_changed();\n";
  return text;
}

}  // namespace

// The match is exact and case-sensitive: "films" is found, while "Films" or a name with a schema
// in front is not. User tables such as song_likes answer false.
bool IsCatalogueTable(std::string_view table) {
  for (const char* name : kCatalogueTables)
    if (table == name) return true;
  return false;
}

std::string SchemaText(StoreDialect dialect) {
  std::string text = kSchema;
  // SQLite takes the text as written: there INTEGER PRIMARY KEY makes the column an alias of the
  // row id, which fills itself in on insert.
  if (dialect == StoreDialect::Sqlite) return text + CatalogueChangeText(dialect);
  // This must come before the plain INTEGER rule. The other way round, "id INTEGER PRIMARY KEY"
  // would become "id BIGINT PRIMARY KEY", and inserts that give no id would fail for want of a
  // default. The patterns match capitals only, so column types in the script must stay in upper
  // case.
  text = std::regex_replace(text, std::regex(R"(\bINTEGER PRIMARY KEY\b)"), "BIGSERIAL PRIMARY KEY");
  // PostgreSQL's INTEGER has 32 bits and ends at 2147483647, which as milliseconds is under 25
  // days, so columns such as expires_ms need BIGINT. SQLite's INTEGER already holds 64 bits.
  text = std::regex_replace(text, std::regex(R"(\bINTEGER\b)"), "BIGINT");
  // SQLite's REAL is an eight-byte float but PostgreSQL's has four, so the type is widened to keep
  // the same precision in both stores.
  text = std::regex_replace(text, std::regex(R"(\bREAL\b)"), "DOUBLE PRECISION");
  // Appended after the rewriting, so the trigger text is already in its own dialect and is not
  // touched by the patterns.
  return text + CatalogueChangeText(dialect);
}

// Tables that exist are skipped by IF NOT EXISTS, not altered: a column added to the script does
// not reach a store that already has that table.
void CreateSchema(Store& store) {
  const std::string text = SchemaText(store.Dialect());
  // Two processes creating the same tables at once: PostgreSQL refuses the later one's creation
  // (a duplicate type or relation) instead of waiting, so the later one runs it again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int attempt = 1;; ++attempt) {
    try {
      // One transaction for the whole script, so a failed attempt leaves nothing half made for the
      // next. It also ties the removal of doubled waiting song requests to the unique index that
      // then forbids them.
      store.Transaction([&] { store.ExecScript(text); });
      return;
    } catch (const StoreError& e) {
      // An unavailable store is reported at once. Any other StoreError is retried, whatever its
      // cause, so a lasting one reaches the caller only with the first failure after the 60
      // seconds. The deadline is checked between attempts and does not cut a running one short.
      if (e.IsUnavailable() || std::chrono::steady_clock::now() > deadline) throw;
      Log::Debug("store: schema creation met another process's (attempt {}): {}", attempt, e.what());
      // The wait grows by 50 ms an attempt, 50, 100, 150 and so on, and stays at 500 ms from the
      // tenth. The first ten waits add up to 2.75 seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(50 * std::min(attempt, 10)));
    }
  }
}

}  // namespace mirel
