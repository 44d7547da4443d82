/*
 * Polls the device from a repeating timer, with a first check at once in Start, and reports a lost
 * connection through the toast.
 */
#include "statusbar/NetWorkState.h"

#include "platform/device/DeviceFacts.h"
#include "platform/log/Log.h"

namespace mirel {

void NetWorkState::Start() {
  if (!device) Log::Error("network watch: no device to ask; the network state is not shown");
  Check();
  if (TimerService* timers = Services().timers) every_ = timers->Every(Owner(), oneSeconds, [this] { Check(); });
}

void NetWorkState::Check() {
  if (!device) return;
  if (device->InternetReachability() != NetworkReachability::NotReachable) return;
  MessageToast* t = toast.Get();
  // A visible toast is left alone, so another message is not overwritten.
  if (t && !t->Visible()) t->Show(kOfflineText);
}

}  // namespace mirel
