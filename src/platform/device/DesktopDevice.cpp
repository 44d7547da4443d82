/*
 * Answers questions about the desktop machine by choosing between sources: a probe before the
 * default route, an installed display source before the stored count. Screen-sleep requests are
 * stored as well as forwarded, so the order in which the handler and the requests arrive does not
 * matter.
 */
#include "platform/device/DesktopDevice.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace mirel {

DesktopDevice::DesktopDevice(DesktopDeviceSettings settings)
    : displayCount_(0),
      reachability_(std::move(settings.reachability)),
      browser_(std::move(settings.browserProgram)) {
  SetDisplayCount(settings.displayCount);
  SetProbeTarget(settings.probeHost, settings.probePort);
}

void DesktopDevice::SetProbeTarget(const std::string& host, uint16_t port) {
  // The old probe is destroyed before a new one is created, so the two never coexist. An empty
  // host or port 0 leaves none.
  probe_.reset();
  if (!host.empty() && port != 0) probe_ = std::make_unique<ServerProbe>(host, port);
}

NetworkReachability DesktopDevice::InternetReachability() {
  if (probe_) {
    return probe_->Reachable() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  }
  return reachability_.Status();
}

void DesktopDevice::SetDisplayCount(int count) {
  if (count < 0) {
    Log::Error("display count {} is negative; using 0", count);
    count = 0;
  }
  displayCount_ = count;
}

int DesktopDevice::DisplayCount() const {
  // A negative answer from the source counts as 0, without a log line.
  return displaySource_ ? std::max(0, displaySource_()) : displayCount_;
}

void DesktopDevice::SetScreenSleep(ScreenSleep sleep) {
  screenSleep_ = sleep;
  if (screenSleepHandler_) screenSleepHandler_(sleep);
}

void DesktopDevice::SetScreenSleepHandler(std::function<void(ScreenSleep)> handler) {
  screenSleepHandler_ = std::move(handler);
  // If nothing was requested yet, the handler receives the initial value, Allowed.
  if (screenSleepHandler_) screenSleepHandler_(screenSleep_);
}

}  // namespace mirel
