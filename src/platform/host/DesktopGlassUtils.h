#pragma once
// The glasses' USB object of the desktop host. The desktop has no glasses on USB: the glasses are
// a window, so both calls succeed and say so once in the log.

#include "platform/host/GlassUtils.h"

namespace mirel {

class DesktopGlassUtils final : public GlassUtils {
 public:
  HostCallResult initUSBDevices() override;
  HostCallResult registerUsbReceiver() override;
};

}  // namespace mirel
