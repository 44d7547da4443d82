#pragma once
// The host activity the portal runs in: the glasses display, vibration, the glasses' rotation,
// notifications to the host, the package manager and launching other apps. Every call is made
// from the main thread and returns at once.

#include <array>
#include <optional>
#include <string>

#include "platform/host/HostCallResult.h"
#include "platform/host/HostPackageManager.h"
#include "platform/host/LaunchIntent.h"

namespace mirel {

class HostActivity {
 public:
  virtual ~HostActivity() = default;

  // Switches the glasses display on.
  virtual HostCallResult activeGlass() = 0;
  // One short vibration of the phone.
  virtual HostCallResult createVibration() = 0;
  // The glasses' rotation as a quaternion x, y, z, w; nothing when the call failed.
  virtual std::optional<std::array<float, 4>> getRotationVector() = 0;
  // A notification to the host ("InitFinish", "PlayVideo", "Return").
  virtual HostCallResult hostCallback(const std::string& name, const std::string& json) = 0;
  // The package manager; null when the host has none.
  virtual HostPackageManager* getPackageManager() = 0;
  // Brings the app of the launch request to the front.
  virtual HostCallResult startActivity(const LaunchIntent& intent) = 0;
};

}  // namespace mirel
