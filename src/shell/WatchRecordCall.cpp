/*
 * Logs one watch record and hands it to the record service, passing the content kind as its plain
 * enum number.
 */
#include "shell/WatchRecordCall.h"

#include "platform/log/Log.h"
#include "services/DataHandler_Record.h"

namespace mirel {

void AddWatchRecordCall(const std::string& recordId, int index, const std::string& process, AssetType kind) {
  Log::Info("watch record: {} {} {} {}", recordId, index, process, AssetTypeName(kind));
  DataHandler_Record::AddWathRecord(recordId, index, process, static_cast<int>(kind));
}

}  // namespace mirel
