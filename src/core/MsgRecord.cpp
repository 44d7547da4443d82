#include "core/MsgRecord.h"

#include "platform/log/Log.h"

namespace mirel {

bool MsgRecord::ReceiveMsg() {
  if (count_ == 0) {
    Log::Error("未有消息了!");
    return false;
  }
  --count_;
  return true;
}

bool MsgRecord::IsMsgOver() { return ReceiveMsg() && count_ == 0; }

}  // namespace mirel
