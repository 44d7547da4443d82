#pragma once
// The listener the host SDK answers `init` on: a code and a text. The host may call it on a
// thread of its own.

#include <string>

namespace mirel {

class HostSDKCallback {
 public:
  virtual ~HostSDKCallback() = default;
  virtual void onResult(int code, const std::string& text) = 0;
};

}  // namespace mirel
