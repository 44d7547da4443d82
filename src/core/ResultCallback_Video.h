#pragma once
// The listener of one playable-address request. It runs on the host's thread: it logs the answer,
// resolves a successful one to the stream's address (a blocking redirect lookup, fine on that
// thread) and hands the outcome to the main thread through the bridge's result queue, where the
// pending callback receives it. A bridge that is gone by then receives nothing.

#include <memory>

#include "core/SDKManager.h"
#include "platform/host/HostResultCallback.h"

namespace mirel {

class ResultCallback_Video final : public HostResultCallback {
 public:
  explicit ResultCallback_Video(std::weak_ptr<SDKManagerChannel> channel) : channel_(std::move(channel)) {}
  void onResult(bool succeed, const std::string& message, const std::string& data) override;

 private:
  std::weak_ptr<SDKManagerChannel> channel_;
};

}  // namespace mirel
