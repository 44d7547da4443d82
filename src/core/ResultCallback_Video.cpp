/*
 * Resolves the host's answer on the calling thread, then queues the outcome so the bridge is
 * touched only when its queue is drained.
 */
#include "core/ResultCallback_Video.h"

#include "platform/log/Log.h"

namespace mirel {

void ResultCallback_Video::onResult(bool succeed, const std::string& message, const std::string& data) {
  std::shared_ptr<SDKManagerChannel> channel = channel_.lock();
  const bool noCallback = !channel || !channel->pending.load();
  Log::Info("OnResult>{} CallBack==>{}", succeed, noCallback);
  if (!channel) return;
  std::optional<std::string> address;
  if (succeed) {
    address = channel->transport ? SDKManager::ResolvePlayUrl(*channel->transport, data) : std::string();
  } else {
    Log::Error("获取视频url失败 message:{}", message);
  }
  // The queue lives inside the channel, so a task holding it strongly would keep its own queue
  // alive.
  std::weak_ptr<SDKManagerChannel> weak = channel;
  channel->results.Post([weak, succeed, address] {
    if (auto ch = weak.lock(); ch && ch->owner) ch->owner->DeliverVideoUrl(succeed, address);
  });
}

}  // namespace mirel
