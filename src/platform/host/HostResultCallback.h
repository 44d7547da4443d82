#pragma once
// The listener the host SDK answers `getVideoURL` and `dataCollection` on: success, a message and
// the data. The host may call it on a thread of its own, at most once per call.

#include <string>

namespace mirel {

class HostResultCallback {
 public:
  virtual ~HostResultCallback() = default;
  virtual void onResult(bool succeed, const std::string& message, const std::string& data) = 0;
};

}  // namespace mirel
