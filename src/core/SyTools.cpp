/*
 * Starts the glasses' USB support through an object made for the current activity. Without an
 * activity or object it logs and returns. The receiver is registered even when initUSBDevices
 * failed, because each result is only logged.
 */
#include "core/SyTools.h"

#include "platform/host/GlassUtils.h"
#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"

namespace mirel {

void SyTools::StartGlasses() {
  HostActivity* activity = HostRuntime::CurrentActivity();
  std::unique_ptr<GlassUtils> glasses = activity ? HostRuntime::NewGlassUtils(*activity) : nullptr;
  if (!glasses) {
    Log::Debug("SyTools: no glasses USB object on this host");
    return;
  }
  if (HostCallResult r = glasses->initUSBDevices(); !r) Log::Debug("SyTools: initUSBDevices failed: {}", r.message);
  if (HostCallResult r = glasses->registerUsbReceiver(); !r) {
    Log::Debug("SyTools: registerUsbReceiver failed: {}", r.message);
  }
}

}  // namespace mirel
