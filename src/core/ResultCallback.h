#pragma once
// The listener for host calls whose answer the portal does not need (usage events).

#include "platform/host/HostResultCallback.h"

namespace mirel {

class ResultCallback final : public HostResultCallback {
 public:
  void onResult(bool, const std::string&, const std::string&) override {}
};

}  // namespace mirel
