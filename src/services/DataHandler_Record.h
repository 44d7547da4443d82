#pragma once
// The user's watch history on the content server: adding a record, deleting one or all of a
// kind, and the history list. The server ties every record to the user of the access token
// that HttpUtility attaches.
//
//   DataHandler_Record::AddWathRecord(film.recordId, episode + 1, progress, 1);   // film
//   DataHandler_Record::AddWathRecord(fiction.recordId, chapterId, "0%", 2);      // chapter
//   DataHandler_Record::AddWathRecord(song.Id, 0, "0%", 3);                       // song
//   DataHandler_Record::GetWatchRecordList(Owner(), 1, [this](const MaybeAssets& list) { … });
//
// AddWathRecord needs no owner: the record outlives whoever made it. It goes out through the
// outbox (WatchRecordOutbox): one at a time, oldest first, and a record whose request fails is
// kept in the preference store and sent once requests succeed again, also after a restart.
// Attach() at start wires the outbox to the store; SendWaitingRecords() after each login.
//
// The other operations are sent for an owner and return its ReplyHandle (core/ReplyHandle.h).
// Their callbacks run at most once: a request that fails or a reply that is not JSON (or lacks a
// member read) calls nothing.
//
//   DelWatchRecord(owner, assetId, cb)      POST URL_DelWatchRecord + assetId, no body; cb(code == "0")
//   DeleteAllRecord(owner, watchType, cb)   {"phobe":<host user>,"watchType":…}; cb(code == "0")
//   GetWatchRecordList(owner, kind, cb)     null when totalCount is "0"; an element that cannot
//                                           be read ends the decode

#include <functional>
#include <optional>
#include <string>

#include "core/ReplyHandle.h"
#include "services/CatalogueRequest.h"

namespace mirel {

class PreferenceStore;

class DataHandler_Record {
 public:
  static inline const std::string URL_AddWathRecord = "/api/portal/v1/watchRecord/addWathRecord";
  static inline const std::string URL_DelWatchRecord = "/api/portal/v1/watchRecord/del/";
  static inline const std::string URL_DelAll = "/api/portal/v1/watchRecord/delAll";
  static inline const std::string URL_GetWatchRecordList = "/api/portal/v1/watchRecord/getWatchRecordVoPaged";

  using ResultCallback = std::function<void(bool)>;

  // The store in which unsent records wait (null detaches). Loads what an earlier run left.
  static void Attach(PreferenceStore* prefs);
  // Sends the records waiting for the user logged in now.
  static void SendWaitingRecords();

  // `watchType`: 1 film, 2 fiction, 3 song. The reply is only logged.
  static void AddWathRecord(const std::string& contentId, int contentIndex, const std::string& progress,
                            int watchType);
  static ReplyHandle DelWatchRecord(const TaskOwnerPtr& owner, const std::string& assetId, ResultCallback callback);
  static ReplyHandle DeleteAllRecord(const TaskOwnerPtr& owner, const std::string& watchType, ResultCallback callback);
  static ReplyHandle GetWatchRecordList(const TaskOwnerPtr& owner, int watchType, MaybeAssetsCallback callback);

  // ---- bodies and decoders, for the requests above and their tests --------------------------
  static std::string AddBody(const std::string& contentId, int contentIndex, const std::string& progress, int watchType);
  static std::string DeleteAllBody(const std::string& userId, const std::string& watchType);
  static std::string ListBody(int watchType);
  // Whether the reply's code text is "0"; nothing when the reply does not decode.
  static std::optional<bool> DecodeResult(const std::optional<std::string>& reply);
  static std::optional<MaybeAssets> DecodeWatchRecordList(const std::optional<std::string>& reply, AssetType kind);
};

}  // namespace mirel
