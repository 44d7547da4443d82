/*
 * Fills the store's catalogue tables from JSON files and then writes the texts held in chapter and
 * song rows out as files. LoadIfEmpty drives both steps: it runs Load for each catalogue file when
 * the categories table is empty, and goes on to WriteTexts even when nothing was loaded. Load
 * checks table names against a fixed list and column names against the live schema, because SQL
 * identifiers cannot be bound as parameters. WriteTexts reads from the store, not from the JSON,
 * so it also restores files deleted since an earlier start.
 */
#include "server/DemoCatalogue.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/log/Log.h"
#include "server/ServerContext.h"
#include "server/Store.h"

namespace mirel {
namespace {

// Tables the catalogue file may fill, in load order. Table names in SQL come only from here;
// column names only from the store's own schema.
constexpr const char* kTables[] = {
    "categories", "labels", "films", "episodes", "fictions", "chapters", "apps", "singers", "songs",
    "recommends", "home_recommends", "prefectures", "prefecture_contents", "specials",
    "special_contents", "messages"};

// The set follows the schema as it is now. A table that does not exist yields no rows, hence an
// empty set, and Load then refuses the first member it meets.
std::set<std::string> ColumnsOf(Store& store, const std::string& table) {
  std::set<std::string> columns;
  for (const StoreRow& row : store.Query("SELECT name FROM pragma_table_info(?)", {table}))
    columns.insert(row.Text(0));
  return columns;
}

// Booleans become 1 or 0. Arrays and objects fall through to the last line and are stored as their
// JSON text, so [1,2] becomes "[1,2]".
StoreValue ToValue(const nlohmann::json& v) {
  if (v.is_null()) return nullptr;
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return int64_t{v.get<bool>() ? 1 : 0};
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) return static_cast<int64_t>(v.get<uint64_t>());
  if (v.is_number_float()) return v.get<double>();
  return v.dump();
}

// A relative path below the media folder: no absolute paths, no "..", no empty parts.
bool IsSafeRelative(const std::string& relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(relative)) {
    // Path iteration gives an empty last part for a trailing slash, so "lrc/" is refused here, as
    // is "lrc/../x".
    if (part == ".." || part == "." || part.empty()) return false;
  }
  return true;
}

}  // namespace

void DemoCatalogue::Load(Store& store, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions switched off, a syntax error gives a discarded value, which the next line
  // turns into an error naming the file.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");

  std::set<std::string> known(std::begin(kTables), std::end(kTables));
  for (const auto& [name, rows] : doc.items()) {
    // The loading loop walks kTables, so without this check a misspelt table name would be skipped
    // silently.
    if (!known.count(name)) throw std::runtime_error(file.string() + ": unknown table \"" + name + "\"");
    if (!rows.is_array()) throw std::runtime_error(file.string() + ": \"" + name + "\" must be an array");
  }

  store.Transaction([&] {
    // Walking kTables keeps the load order independent of the file: nlohmann::json sorts members
    // by name, so walking the document would put "apps" before "categories".
    for (const char* table : kTables) {
      if (!doc.contains(table)) continue;
      std::set<std::string> columns = ColumnsOf(store, table);
      size_t index = 0;
      for (const nlohmann::json& row : doc[table]) {
        if (!row.is_object())
          throw std::runtime_error(std::string(table) + " row " + std::to_string(index) + " is not an object");
        std::string names, marks;
        std::vector<StoreValue> values;
        for (const auto& [column, value] : row.items()) {
          if (!columns.count(column))
            throw std::runtime_error(std::string(table) + " row " + std::to_string(index) + ": unknown member \"" +
                                     column + "\"");
          names += (names.empty() ? "" : ", ") + column;
          marks += marks.empty() ? "?" : ", ?";
          values.push_back(ToValue(value));
        }
        // Names come from checked columns and values are bound in the same order. A labels row
        // {"id":3,"name":"A"} gives "INSERT INTO labels(id, name) VALUES(?, ?)".
        store.Exec("INSERT INTO " + std::string(table) + "(" + names + ") VALUES(" + marks + ")", values);
        ++index;
      }
    }
  });
}

int DemoCatalogue::WriteTexts(Store& store, const std::filesystem::path& mediaDir) {
  int written = 0;
  // UNION ALL matches columns by position: 0 is the file path and 1 the text, for chapters and
  // songs alike.
  auto rows = store.Query("SELECT file, text FROM chapters UNION ALL SELECT lyric, lyric_text FROM songs");
  for (const StoreRow& row : rows) {
    std::string relative = row.Text(0);
    if (!IsSafeRelative(relative)) {
      Log::Error("demo catalogue: text file path {} is not a plain relative path; skipped", relative);
      continue;
    }
    std::filesystem::path target = mediaDir / relative;
    std::error_code ec;
    // An existing file is kept even if the stored text has changed since. This also skips a second
    // row that names the same path.
    if (std::filesystem::exists(target, ec)) continue;
    std::filesystem::create_directories(target.parent_path(), ec);
    // The text goes to a ".part" file beside the target first, so an interrupted write does not
    // leave a partial target that the exists test would later take for finished.
    std::filesystem::path temp = target;
    temp += ".part";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      std::string text = row.Text(1);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      if (!out) {
        Log::Error("demo catalogue: cannot write {}", target.string());
        continue;
      }
    }
    // The inner block has ended, so the stream is closed before the file is renamed.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
      Log::Error("demo catalogue: cannot write {}: {}", target.string(), ec.message());
      continue;
    }
    ++written;
  }
  return written;
}

void DemoCatalogue::LoadIfEmpty(ServerContext& ctx) {
  Store& store = ctx.Data();
  // The categories table alone decides whether the store counts as empty; rows in other tables are
  // not looked at.
  auto count = store.Scalar("SELECT COUNT(*) FROM categories");
  if (std::get<int64_t>(count) == 0) {
    std::filesystem::path file = ctx.Settings().demoDir / "catalogue.json";
    try {
      Load(store, file);
      Log::Info("demo catalogue loaded from {}", file.string());
    } catch (const std::exception& e) {
      Log::Error("demo catalogue not loaded: {}", e.what());
    }
    // The karaoke singers and songs beyond the main catalogue, in their own file.
    std::filesystem::path karaoke = ctx.Settings().demoDir / "ktv_catalogue.json";
    // This file is optional: its absence is passed over without a log line, while a missing main
    // catalogue makes Load throw. The separate try lets it load even if the main one failed.
    if (std::filesystem::exists(karaoke)) {
      try {
        Load(store, karaoke);
        Log::Info("demo karaoke catalogue loaded from {}", karaoke.string());
      } catch (const std::exception& e) {
        Log::Error("demo karaoke catalogue not loaded: {}", e.what());
      }
    }
  }
  int written = WriteTexts(store, ctx.MediaDir());
  if (written > 0) Log::Info("demo catalogue: wrote {} chapter and lyric files", written);
}

}  // namespace mirel
