/*
 * Answers both USB calls with success at once, without touching a device, and logs only in the
 * first.
 */
#include "platform/host/DesktopGlassUtils.h"

#include "platform/log/Log.h"

namespace mirel {

HostCallResult DesktopGlassUtils::initUSBDevices() {
  Log::Info("desktop host: the glasses are the glasses window; no USB device to open");
  return HostCallResult::Done();
}

HostCallResult DesktopGlassUtils::registerUsbReceiver() { return HostCallResult::Done(); }

}  // namespace mirel
