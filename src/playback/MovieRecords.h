#pragma once
// What the movie screen asks of the watch-record and favourite services, behind one small seam:
// the local resume point of a film, storing it, and adding or removing a favourite. By default
// it is the portal's services (ServiceMovieRecords: UserRecordCtrl's resume points on the device,
// Datahandler_Collect's favourites on the content server); tests may set the in-memory
// MemoryMovieRecords on the playback area instead (PlaybackArea::SetRecords), which keeps local
// records for the run and answers favourite changes as the server does on success.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/time/TaskOwner.h"

namespace mirel {

// (result, the server's message)
using CollectResult = std::function<void(bool result, const std::string& info)>;

class MovieRecords {
 public:
  virtual ~MovieRecords() = default;
  // The episode index (from 0) of the local record of `recordId`, if there is one.
  virtual std::optional<int> GetRecordById(const std::string& recordId) = 0;
  // Stores the local record: episode `index` named `name`, played fraction `cTime` (0..1).
  virtual void SetFilmRecord(const std::string& recordId, int index, const std::string& name, float cTime) = 0;
  // `type`: 1 film, 3 karaoke song. The result reaches `done` while `owner` lives.
  virtual void AdduserCollect(const TaskOwnerPtr& owner, const std::string& contentId, int type, CollectResult done) = 0;
  virtual void DelUserCollect(const TaskOwnerPtr& owner, const std::string& contentId, int type, CollectResult done) = 0;
};

// The portal's record services.
class ServiceMovieRecords : public MovieRecords {
 public:
  std::optional<int> GetRecordById(const std::string& recordId) override;
  void SetFilmRecord(const std::string& recordId, int index, const std::string& name, float cTime) override;
  void AdduserCollect(const TaskOwnerPtr& owner, const std::string& contentId, int type, CollectResult done) override;
  void DelUserCollect(const TaskOwnerPtr& owner, const std::string& contentId, int type, CollectResult done) override;
};

// Local records in memory for the run; favourite changes succeed at once.
class MemoryMovieRecords : public MovieRecords {
 public:
  struct Entry {
    int index = 0;
    std::string name;
    float cTime = 0;
  };
  std::optional<int> GetRecordById(const std::string& recordId) override;
  void SetFilmRecord(const std::string& recordId, int index, const std::string& name, float cTime) override;
  void AdduserCollect(const TaskOwnerPtr& owner, const std::string& contentId, int type, CollectResult done) override;
  void DelUserCollect(const TaskOwnerPtr& owner, const std::string& contentId, int type, CollectResult done) override;
  const std::map<std::string, Entry>& Entries() const { return entries_; }

 private:
  std::map<std::string, Entry> entries_;
};

}  // namespace mirel
