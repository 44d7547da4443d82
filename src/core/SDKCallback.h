#pragma once
// The listener of the host SDK's `init`: logs the code and the text. May run on a host thread.

#include "platform/host/HostSDKCallback.h"

namespace mirel {

class SDKCallback final : public HostSDKCallback {
 public:
  void onResult(int code, const std::string& text) override;
};

}  // namespace mirel
