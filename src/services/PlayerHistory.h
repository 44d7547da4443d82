#pragma once
// The last chapter read of every fiction, on the device (the preference store, key "READKEY"),
// and the fiction being read now.
//
//   PlayerHistory::Attach(&prefs);                                    // at start
//   PlayerHistory::currentRead = {id, PlayerHistory::GetReadHistory(id)};  // a fiction tile click
//   PlayerHistory::SetReadHistory(); PlayerHistory::SaveReadHistory();     // leaving the reader
//
// - The map (fiction id -> chapter position counting from 0, in insertion order) is loaded on
//   first use; a stored text that is not a JSON object of whole numbers counts as empty, and is
//   kept under "READKEY.unreadable" (StoredTextAside) before the next save writes over it.
// - SetReadHistory() stores currentRead, replacing its fiction's chapter or adding the pair;
//   SetReadHistory(chapter) and SetReadHistory(id, chapter) only replace an existing entry (else
//   "未找到当前ID>" + the id is logged and nothing changes).
// - SaveReadHistory() writes the map under "READKEY" and flushes; an empty map logs
//   "DictReadHistory未有数据!" and leaves the stored text as it was.
//
// Where in a chapter the reader was is kept beside it, under a key of its own ("READPLACE"), so
// the stored chapters stay as they are: per fiction the chapter and the fraction (0..1) of its
// height scrolled past. GetReadPlace gives 0 for another chapter or nothing stored;
// SetReadPlace stores at once. A stored text that cannot be read counts as empty and is kept
// aside like the chapters'.
//
// Main thread only. Without an attached store nothing is loaded or stored (logged once).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirel {

class PreferenceStore;

class PlayerHistory {
 public:
  using ReadMap = std::vector<std::pair<std::string, int>>;  // in insertion order

  static inline const std::string READKEY = "READKEY";
  // The fiction being read and its chapter; ("", -1) before any.
  static inline std::pair<std::string, int> currentRead{"", -1};

  // The store the map lives in (null detaches; the map is then loaded again on next use).
  static void Attach(PreferenceStore* prefs);

  static ReadMap& DictReadHistory();
  static int GetReadHistory(const std::string& id);
  static void SetReadHistory();
  static void SetReadHistory(int chapter);
  static void SetReadHistory(const std::string& id, int chapter);
  static void SaveReadHistory();

  static inline const std::string READPLACEKEY = "READPLACE";
  // The fraction of chapter `chapter` of fiction `id` read, 0 when another chapter is stored.
  static float GetReadPlace(const std::string& id, int chapter);
  static void SetReadPlace(const std::string& id, int chapter, float fraction);

  static std::string SerializeDictionaryToJsonString(const ReadMap& dict);
  static ReadMap DeserializeStringToDictionary(const std::string& jsonStr);

 private:
  // The map of a stored text; nothing when it cannot be read ("" is an empty map).
  static std::optional<ReadMap> Parse(const std::string& jsonStr);
};

}  // namespace mirel
