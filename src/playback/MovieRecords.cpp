#include "playback/MovieRecords.h"

#include "platform/log/Log.h"

namespace mirel {
namespace {
MovieRecords* g_records = nullptr;
}  // namespace

MovieRecords& MovieRecords::Current() {
  static MemoryMovieRecords standIn;
  return g_records ? *g_records : standIn;
}

void MovieRecords::Set(MovieRecords* records) { g_records = records; }

std::optional<int> MemoryMovieRecords::GetRecordById(const std::string& recordId) {
  auto it = entries_.find(recordId);
  if (it == entries_.end()) return std::nullopt;
  return it->second.index;
}

void MemoryMovieRecords::SetFilmRecord(const std::string& recordId, int index, const std::string& name, float cTime) {
  entries_[recordId] = {index, name, cTime};
  Log::Info("movie records: {} episode {} ({}) at {:.4f} kept for this run", recordId, index, name, cTime);
}

void MemoryMovieRecords::AdduserCollect(const TaskOwnerPtr&, const std::string& contentId, int type, CollectResult done) {
  Log::Info("movie records: favourite {} (type {}) added for this run", contentId, type);
  if (done) done(true, "");
}

void MemoryMovieRecords::DelUserCollect(const TaskOwnerPtr&, const std::string& contentId, int type, CollectResult done) {
  Log::Info("movie records: favourite {} (type {}) removed for this run", contentId, type);
  if (done) done(true, "");
}

}  // namespace mirel
