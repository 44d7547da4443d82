#include "shell/WatchRecordCall.h"

#include "platform/log/Log.h"

namespace mirel {

void AddWatchRecordCall(const TaskOwnerPtr& /*owner*/, const std::string& recordId, int index,
                        const std::string& process, AssetType kind) {
  // The watch record service is not part of the portal yet: the record is only logged.
  Log::Info("watch record: {} {} {} {} (not sent: no watch record service yet)", recordId, index, process,
            AssetTypeName(kind));
}

}  // namespace mirel
