/*
 * Keeps film resume points in memory and writes them to the preference store as one JSON text. A
 * vector gives the order and a map gives the lookup by id, and both point at the same record
 * objects. Attach comes first, then LoadLocalRecords fills both containers through FromJsonText.
 * SetFilmRecord and DeleteRecord change the containers and end in Store, which rewrites the whole
 * list through ToJsonText.
 */
#include "services/UserRecordCtrl.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/StoredTextAside.h"

namespace mirel {
namespace {

PreferenceStore* store = nullptr;

}  // namespace

// Empties the records so that those of the former store cannot be written into the new one.
// LoadLocalRecords has to run before the next change, because Store replaces the whole stored text
// with what is in memory.
void UserRecordCtrl::Attach(PreferenceStore* prefs) {
  store = prefs;
  localFilmRecord.clear();
  dataList.clear();
}

void UserRecordCtrl::LoadLocalRecords() {
  // Cleared before the checks, so the early returns below leave no records of a previous load
  // behind.
  localFilmRecord.clear();
  dataList.clear();
  if (!store) {
    Log::Error("UserRecordCtrl: no preference store; the films' resume points start empty and are not kept");
    return;
  }
  const std::string text = store->GetString(kFilmHistoryKey);
  if (text.empty()) return;
  auto records = FromJsonText(text);
  if (!records) {
    Log::Error("UserRecordCtrl: the stored {} is not a list of resume points; starting empty", kFilmHistoryKey);
    StoredTextAside::Keep(*store, kFilmHistoryKey, text);
    return;
  }
  dataList = std::move(*records);
  for (const auto& record : dataList) localFilmRecord[record->id] = record;  // a later one replaces
  Log::Debug("本地观看记录: {} 条", dataList.size());
}

LocalRecord_FilmPtr UserRecordCtrl::GetRecordById(const std::string& id) {
  auto it = localFilmRecord.find(id);
  return it == localFilmRecord.end() ? nullptr : it->second;
}

void UserRecordCtrl::SetFilmRecord(const std::string& id, int contentIndex, const std::string& contentName,
                                   float cTime) {
  if (auto it = localFilmRecord.find(id); it != localFilmRecord.end()) {
    // The vector and the map share this object, so changing it here also updates dataList, and
    // anyone still holding the pointer from GetRecordById sees the new values.
    it->second->contentName = contentName;
    it->second->contentIndex = contentIndex;
    it->second->process = ProcessText(cTime);
  } else {
    auto record = std::make_shared<LocalRecord_Film>(LocalRecord_Film{id, contentIndex, contentName, ProcessText(cTime)});
    dataList.push_back(record);
    localFilmRecord[id] = record;
  }
  Store();
}

void UserRecordCtrl::DeleteRecord(const std::string& id) {
  auto it = std::find_if(dataList.begin(), dataList.end(), [&](const auto& r) { return r->id == id; });
  if (it != dataList.end()) dataList.erase(it);
  localFilmRecord.erase(id);
  Store();
}

void UserRecordCtrl::DeleteAll() {
  if (store && !store->DeleteKey(kFilmHistoryKey))
    Log::Error("UserRecordCtrl: {} could not be deleted from the preference store", kFilmHistoryKey);
  if (store) store->Save();
  localFilmRecord.clear();
  dataList.clear();
}

void UserRecordCtrl::Store() {
  if (!store) return;  // logged when the records were loaded
  // Save is tried only after SetString has succeeded; a failure of either is logged, and the
  // records in memory keep the change.
  if (!store->SetString(kFilmHistoryKey, ToJsonText(dataList)) || !store->Save())
    Log::Error("UserRecordCtrl: the resume points could not be stored under {}", kFilmHistoryKey);
}

std::string UserRecordCtrl::ToJsonText(const std::vector<LocalRecord_FilmPtr>& list) {
  JsonWriter array = JsonWriter::array();
  for (const auto& r : list) {
    JsonWriter o;
    o["id"] = r->id;
    o["contentIndex"] = r->contentIndex;
    o["contentName"] = r->contentName;
    o["process"] = r->process;
    array.push_back(std::move(o));
  }
  return ToCompactString(array);
}

std::optional<std::vector<LocalRecord_FilmPtr>> UserRecordCtrl::FromJsonText(const std::string& text) {
  // Malformed text raises nothing here and is caught by the array test below, together with valid
  // JSON of another kind, such as an object.
  const JsonWriter array = JsonWriter::parse(text, nullptr, false);
  if (!array.is_array()) return std::nullopt;
  std::vector<LocalRecord_FilmPtr> list;
  for (const auto& o : array) {
    // One bad element rejects the whole text, so a caller gets the complete list or nothing.
    if (!o.is_object()) return std::nullopt;
    const auto id = o.find("id");
    const auto index = o.find("contentIndex");
    const auto name = o.find("contentName");
    const auto process = o.find("process");
    if (id == o.end() || !id->is_string() || index == o.end() || !index->is_number_integer() ||
        name == o.end() || !name->is_string() || process == o.end() || !process->is_string())
      return std::nullopt;
    const int64_t i = index->get<int64_t>();
    // Checked while still 64 bits wide: with a 32-bit int, 2147483648 is refused here instead of
    // changing its value in the cast.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    list.push_back(std::make_shared<LocalRecord_Film>(
        LocalRecord_Film{id->get<std::string>(), static_cast<int>(i), name->get<std::string>(), process->get<std::string>()}));
  }
  return list;
}

std::string UserRecordCtrl::ProcessText(float cTime) { return fmt::format("{}", cTime); }

}  // namespace mirel
