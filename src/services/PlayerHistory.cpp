#include "services/PlayerHistory.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/StoredTextAside.h"

namespace mirel {
namespace {

PreferenceStore* store = nullptr;
std::optional<PlayerHistory::ReadMap> loaded;

// The places in the chapters: fiction id -> {"chapter": n, "place": fraction}.
JsonWriter LoadPlaces() {
  if (!store) return JsonWriter::object();
  const std::string text = store->GetString(PlayerHistory::READPLACEKEY);
  if (text.empty()) return JsonWriter::object();
  JsonWriter places = JsonWriter::parse(text, nullptr, false);
  if (!places.is_object()) {
    Log::Error("PlayerHistory: the stored places in the chapters are not a JSON object; starting empty");
    StoredTextAside::Keep(*store, PlayerHistory::READPLACEKEY, text);
    return JsonWriter::object();
  }
  return places;
}

// Linear search, because the map is a vector in insertion order; SetReadHistory relies on it to
// keep one entry per id.
PlayerHistory::ReadMap::iterator Find(PlayerHistory::ReadMap& map, const std::string& id) {
  return std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == id; });
}

}  // namespace

void PlayerHistory::Attach(PreferenceStore* prefs) {
  store = prefs;
  // Drops the cached map along with any unsaved changes, and invalidates references handed out by
  // DictReadHistory.
  loaded.reset();
}

PlayerHistory::ReadMap& PlayerHistory::DictReadHistory() {
  if (!loaded) {
    if (!store) Log::Error("PlayerHistory: no preference store; reading positions start empty and are not kept");
    const std::string text = store ? store->GetString(READKEY) : std::string();
    // With no store the text is empty, which Parse turns into an empty map, so a failed parse
    // implies a store and Keep can dereference it.
    std::optional<ReadMap> map = Parse(text);
    // An unreadable text is kept aside now, before the next save writes over it.
    if (!map) StoredTextAside::Keep(*store, READKEY, text);
    loaded = map ? std::move(*map) : ReadMap{};
  }
  return *loaded;
}

int PlayerHistory::GetReadHistory(const std::string& id) {
  ReadMap& map = DictReadHistory();
  auto it = Find(map, id);
  return it == map.end() ? -1 : it->second;
}

void PlayerHistory::SetReadHistory() {
  ReadMap& map = DictReadHistory();
  auto it = Find(map, currentRead.first);
  if (it != map.end()) it->second = currentRead.second;
  else map.push_back(currentRead);
}

void PlayerHistory::SetReadHistory(int chapter) { SetReadHistory(currentRead.first, chapter); }

void PlayerHistory::SetReadHistory(const std::string& id, int chapter) {
  ReadMap& map = DictReadHistory();
  auto it = Find(map, id);
  if (it == map.end()) {
    Log::Error("未找到当前ID>{}", id);
    return;
  }
  it->second = chapter;
}

void PlayerHistory::SaveReadHistory() {
  ReadMap& map = DictReadHistory();
  if (map.empty()) {
    Log::Error("DictReadHistory未有数据!");
    return;
  }
  const std::string text = SerializeDictionaryToJsonString(map);
  Log::Debug("{}", text);
  if (!store) return;  // logged when the map was loaded
  if (!store->SetString(READKEY, text) || !store->Save()) {
    Log::Error("PlayerHistory: the reading positions could not be stored under {}", READKEY);
  }
}

float PlayerHistory::GetReadPlace(const std::string& id, int chapter) {
  const JsonWriter places = LoadPlaces();
  auto it = places.find(id);
  if (it == places.end() || !it->is_object()) return 0;
  auto storedChapter = it->find("chapter");
  auto place = it->find("place");
  if (storedChapter == it->end() || place == it->end() || !storedChapter->is_number_integer() ||
      !place->is_number() || storedChapter->get<int64_t>() != chapter)
    return 0;
  const double fraction = place->get<double>();
  return fraction >= 0 && fraction <= 1 ? static_cast<float>(fraction) : 0.0f;
}

void PlayerHistory::SetReadPlace(const std::string& id, int chapter, float fraction) {
  if (!store || id.empty()) return;
  JsonWriter places = LoadPlaces();
  JsonWriter entry = JsonWriter::object();
  entry["chapter"] = chapter;
  entry["place"] = std::clamp(fraction, 0.0f, 1.0f);
  places[id] = entry;
  if (!store->SetString(READPLACEKEY, ToCompactString(places)) || !store->Save())
    Log::Error("PlayerHistory: the place in the chapter could not be stored under {}", READPLACEKEY);
}

std::string PlayerHistory::SerializeDictionaryToJsonString(const ReadMap& dict) {
  if (dict.empty()) return {};
  JsonWriter object = JsonWriter::object();
  for (const auto& [id, chapter] : dict) object[id] = chapter;
  return ToCompactString(object);
}

PlayerHistory::ReadMap PlayerHistory::DeserializeStringToDictionary(const std::string& jsonStr) {
  std::optional<ReadMap> map = Parse(jsonStr);
  // Unlike in DictReadHistory, an unreadable text becomes an empty map here without being kept
  // aside.
  return map ? std::move(*map) : ReadMap{};
}

std::optional<PlayerHistory::ReadMap> PlayerHistory::Parse(const std::string& jsonStr) {
  if (jsonStr.empty()) return ReadMap{};
  const JsonWriter object = JsonWriter::parse(jsonStr, nullptr, false);
  ReadMap map;
  if (!object.is_object()) {
    Log::Error("PlayerHistory: the stored reading positions are not a JSON object; starting empty");
    return std::nullopt;
  }
  for (const auto& [id, chapter] : object.items()) {
    // One bad value rejects the whole text: {"a":3,"b":1.5} yields nothing, not a map holding only
    // a, so DictReadHistory sets the full text aside.
    if (!chapter.is_number_integer() || chapter.get<int64_t>() < std::numeric_limits<int>::min() ||
        chapter.get<int64_t>() > std::numeric_limits<int>::max()) {
      Log::Error("PlayerHistory: the stored reading position of {} is not a whole number; starting empty", id);
      return std::nullopt;
    }
    map.emplace_back(id, static_cast<int>(chapter.get<int64_t>()));
  }
  return map;
}

}  // namespace mirel
