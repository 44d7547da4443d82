#pragma once
// The host's package manager: a launch request for an installed package, nothing for one that is
// not installed. A failed query is an error result.

#include <optional>
#include <string>

#include "platform/host/HostCallResult.h"
#include "platform/host/LaunchIntent.h"

namespace mirel {

struct LaunchQuery {
  HostCallResult call;                 // failed: the query itself did not work
  std::optional<LaunchIntent> intent;  // absent: the package is not installed
};

class HostPackageManager {
 public:
  virtual ~HostPackageManager() = default;
  virtual LaunchQuery getLaunchIntentForPackage(const std::string& packageName) = 0;
};

}  // namespace mirel
