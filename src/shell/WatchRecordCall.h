#pragma once
// The one call content routing makes to record what the user watched, read or sang: the watch
// record service's AddWathRecord with the record's id, the episode or chapter, the progress
// text and the content kind. Routing calls it only while a user is logged in.

#include <string>

#include "core/AssetType.h"
#include "platform/time/TaskOwner.h"

namespace mirel {

void AddWatchRecordCall(const TaskOwnerPtr& owner, const std::string& recordId, int index,
                        const std::string& process, AssetType kind);

}  // namespace mirel
