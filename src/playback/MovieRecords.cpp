/*
 * Two sets of film records and favourites behind one interface. The first passes its calls
 * straight to static service functions and holds no state; the second answers from a map keyed by
 * record id. There, what SetFilmRecord stores is what GetRecordById finds later, while favourite
 * changes are logged and do not touch the map.
 */
#include "playback/MovieRecords.h"

#include "core/AssetType.h"
#include "platform/log/Log.h"
#include "services/Datahandler_Collect.h"
#include "services/UserRecordCtrl.h"

namespace mirel {

std::optional<int> ServiceMovieRecords::GetRecordById(const std::string& recordId) {
  // A missing record turns into nullopt, so a caller can tell it from a record of episode 0.
  if (LocalRecord_FilmPtr r = UserRecordCtrl::GetRecordById(recordId)) return r->contentIndex;
  return std::nullopt;
}

void ServiceMovieRecords::SetFilmRecord(const std::string& recordId, int index, const std::string& name, float cTime) {
  UserRecordCtrl::SetFilmRecord(recordId, index, name, cTime);
}

void ServiceMovieRecords::AdduserCollect(const TaskOwnerPtr& owner, const std::string& contentId, int type,
                                         CollectResult done) {
  // The int is cast as it is, so the numbers callers pass must match the values of AssetType.
  Datahandler_Collect::AdduserCollect(owner, static_cast<AssetType>(type), contentId, std::move(done));
}

void ServiceMovieRecords::DelUserCollect(const TaskOwnerPtr& owner, const std::string& contentId, int type,
                                         CollectResult done) {
  Datahandler_Collect::DelUserCollect(owner, static_cast<AssetType>(type), contentId, std::move(done));
}


std::optional<int> MemoryMovieRecords::GetRecordById(const std::string& recordId) {
  auto it = entries_.find(recordId);
  if (it == entries_.end()) return std::nullopt;
  return it->second.index;
}

void MemoryMovieRecords::SetFilmRecord(const std::string& recordId, int index, const std::string& name, float cTime) {
  // Replaces an existing entry whole: an id keeps its latest episode, name and fraction.
  entries_[recordId] = {index, name, cTime};
  Log::Info("movie records: {} episode {} ({}) at {:.4f} kept for this run", recordId, index, name, cTime);
}

void MemoryMovieRecords::AdduserCollect(const TaskOwnerPtr&, const std::string& contentId, int type, CollectResult done) {
  Log::Info("movie records: favourite {} (type {}) added for this run", contentId, type);
  // Runs before this call returns, so the caller's state must be ready by then.
  if (done) done(true, "");
}

void MemoryMovieRecords::DelUserCollect(const TaskOwnerPtr&, const std::string& contentId, int type, CollectResult done) {
  Log::Info("movie records: favourite {} (type {}) removed for this run", contentId, type);
  if (done) done(true, "");
}

}  // namespace mirel
