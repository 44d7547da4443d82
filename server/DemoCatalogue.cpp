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

std::set<std::string> ColumnsOf(Store& store, const std::string& table) {
  std::vector<std::string> names = store.Columns(table);
  return {names.begin(), names.end()};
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

}  // namespace

void DemoCatalogue::Load(Store& store, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");

  std::set<std::string> known(std::begin(kTables), std::end(kTables));
  for (const auto& [name, rows] : doc.items()) {
    if (!known.count(name)) throw std::runtime_error(file.string() + ": unknown table \"" + name + "\"");
    if (!rows.is_array()) throw std::runtime_error(file.string() + ": \"" + name + "\" must be an array");
  }

  store.Transaction([&] {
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
        store.Exec("INSERT INTO " + std::string(table) + "(" + names + ") VALUES(" + marks + ")", values);
        ++index;
      }
      // Rows carry their ids; PostgreSQL's id sequence must move past them for later rows.
      if (store.Dialect() == StoreDialect::Postgres && columns.count("id"))
        store.Query(std::string("SELECT setval(pg_get_serial_sequence('") + table + "', 'id'), COALESCE((SELECT MAX(id) FROM " +
                    table + "), 0) + 1, false)");
    }
  });
}

void DemoCatalogue::LoadIfEmpty(ServerContext& ctx) {
  Store& store = ctx.Data();
  // The mark's key decides which process loads: of several starting at once on one store, one
  // inserts it and loads in the same transaction; the others wait for that transaction and find
  // the mark (or, should it fail, take over).
  store.Transaction([&] {
    if (store.Exec("INSERT INTO server_state(name, value) VALUES('catalogue', 'loaded') ON CONFLICT(name) DO NOTHING") == 0)
      return;
    // A store from before the mark existed already has its catalogue.
    if (std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM categories")) > 0) return;
    std::filesystem::path file = ctx.Settings().demoDir / "catalogue.json";
    try {
      Load(store, file);
      Log::Info("demo catalogue loaded from {}", file.string());
    } catch (const std::exception& e) {
      Log::Error("demo catalogue not loaded: {}", e.what());
    }
    // The karaoke singers and songs beyond the main catalogue, in their own file.
    std::filesystem::path karaoke = ctx.Settings().demoDir / "ktv_catalogue.json";
    if (std::filesystem::exists(karaoke)) {
      try {
        Load(store, karaoke);
        Log::Info("demo karaoke catalogue loaded from {}", karaoke.string());
      } catch (const std::exception& e) {
        Log::Error("demo karaoke catalogue not loaded: {}", e.what());
      }
    }
  });
}

}  // namespace mirel
