#pragma once
// The one call content routing makes to record what the user watched, read or sang: the watch
// record service's AddWathRecord with the record's id, the episode or chapter, the progress
// text and the content kind (its number is the record's watch type). Routing calls it only
// while a user is logged in; the service's outbox keeps a record that cannot be sent yet.

#include <string>

#include "core/AssetType.h"

namespace mirel {

void AddWatchRecordCall(const std::string& recordId, int index, const std::string& process, AssetType kind);

}  // namespace mirel
