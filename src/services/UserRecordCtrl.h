#pragma once
// The resume points of films on this device (not per user; they survive logging out), mirrored
// in the preference store under "FilmHistory" after every change.
//
//   UserRecordCtrl::Attach(&prefs);                      // at start
//   UserRecordCtrl::LoadLocalRecords();                  // after each successful login
//   UserRecordCtrl::SetFilmRecord(film.recordId, episode, name, 0.42f);   // the movie screen
//   if (auto r = UserRecordCtrl::GetRecordById(film.recordId)) resumeAt(r->contentIndex, r->process);
//
// - dataList holds the records in the order they were first stored (oldest first);
//   localFilmRecord maps a film id to its record (the same objects). Storing a film again
//   updates its record in place: one record per film, at the position of the first.
// - The stored form is the JSON array of dataList: {"id","contentIndex","contentName","process"}
//   per film, in this order.
// - A stored text that is not such an array counts as empty; before anything overwrites it, it
//   is kept under "FilmHistory.unreadable" (StoredTextAside) and that is logged.
// - DeleteAll() deletes the key and empties both.
//
// Main thread only. Without an attached store nothing is read or kept (logged).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/LocalRecord_Film.h"

namespace mirel {

class PreferenceStore;

class UserRecordCtrl {
 public:
  static inline const std::string kFilmHistoryKey = "FilmHistory";

  static inline std::map<std::string, LocalRecord_FilmPtr> localFilmRecord;
  static inline std::vector<LocalRecord_FilmPtr> dataList;

  // The store the records live in (null detaches and empties the records).
  static void Attach(PreferenceStore* prefs);

  static void LoadLocalRecords();
  static LocalRecord_FilmPtr GetRecordById(const std::string& id);
  // `cTime`: the played fraction of the episode, 0..1.
  static void SetFilmRecord(const std::string& id, int contentIndex, const std::string& contentName, float cTime);
  static void DeleteRecord(const std::string& id);
  static void DeleteAll();

  // ---- the stored form, for the operations above and their tests ---------------------------
  static std::string ToJsonText(const std::vector<LocalRecord_FilmPtr>& list);
  // The records of a stored text; nothing when it is not an array of such records.
  static std::optional<std::vector<LocalRecord_FilmPtr>> FromJsonText(const std::string& text);
  // `cTime` as text in the general number format ("0.5", "1", "0.125").
  static std::string ProcessText(float cTime);

 private:
  static void Store();
};

}  // namespace mirel
