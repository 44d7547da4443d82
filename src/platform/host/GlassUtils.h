#pragma once
// The glasses vendor's USB object, made with the current activity: finds the glasses on USB and
// listens for them being plugged in or out.

#include "platform/host/HostCallResult.h"

namespace mirel {

class GlassUtils {
 public:
  virtual ~GlassUtils() = default;
  virtual HostCallResult initUSBDevices() = 0;
  virtual HostCallResult registerUsbReceiver() = 0;
};

}  // namespace mirel
