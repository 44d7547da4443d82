#pragma once
// The shell's host calls made through the host bridge (the portal context's `host`, looked up at
// each call) and the device: "Return" to the host at the root page, dropping the pending playable
// address, the phone's vibration through the host activity, and keeping the screen awake.
// Without a bridge, activity or device a call is logged and skipped.

#include "shell/ShellHost.h"

namespace mirel {

class DeviceFacts;
class PortalContext;
class SDKManager;

class BridgeShellHost : public ShellHost {
 public:
  // `portal` (not owned, may be null) names the host bridge; `device` (not owned, may be null)
  // keeps the screen awake, opens the browser and ends the application.
  explicit BridgeShellHost(PortalContext* portal = nullptr, DeviceFacts* device = nullptr)
      : portal_(portal), device_(device) {}

  void OnReturnClick() override;
  void ClearVideoUrlCallback() override;
  void createVibration() override;
  // The desktop's phone window is always portrait and the host activity offers no orientation
  // call, so this only notes the request.
  void SetPortraitOrientation() override;
  void KeepScreenOn() override;
  // Through the host bridge (SDKManager::GetVideoUrl, a single video, episode 0).
  void GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, const std::string& name,
                   ShellVideoUrlCallback done) override;
  // Through the device; without one the call is refused (logged).
  bool OpenUrl(const std::string& url) override;
  void Quit() override;

 private:
  SDKManager* Bridge() const;
  PortalContext* portal_;
  DeviceFacts* device_;
};

}  // namespace mirel
