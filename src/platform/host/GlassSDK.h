#pragma once
// The host SDK object: initialisation with the user, playable addresses and usage events. The
// calls return at once; the answers come later on the listener, possibly from a host thread.
// The listener is shared so that it lives until the host has answered.

#include <memory>
#include <string>

#include "platform/host/HostCallResult.h"
#include "platform/host/HostResultCallback.h"
#include "platform/host/HostSDKCallback.h"

namespace mirel {

class HostActivity;

class GlassSDK {
 public:
  virtual ~GlassSDK() = default;

  // `json` is {"user":<user id>}.
  virtual HostCallResult init(HostActivity& activity, const std::string& json,
                              std::shared_ptr<HostSDKCallback> callback) = 0;
  // `json` is the playable-address request; the answer's data is an address that redirects to
  // the playable stream.
  virtual HostCallResult getVideoURL(const std::string& json, std::shared_ptr<HostResultCallback> callback) = 0;
  // `json` is one usage event record.
  virtual HostCallResult dataCollection(const std::string& json, std::shared_ptr<HostResultCallback> callback) = 0;
};

}  // namespace mirel
