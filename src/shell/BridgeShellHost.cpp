#include "shell/BridgeShellHost.h"

#include "core/PortalContext.h"
#include "core/SDKManager.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/HostActivity.h"
#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"

namespace mirel {

SDKManager* BridgeShellHost::Bridge() const { return portal_ ? portal_->host : nullptr; }

void BridgeShellHost::OnReturnClick() {
  SDKManager* bridge = Bridge();
  if (!bridge) {
    Log::Error("panel stack: no host bridge; \"Return\" at the root page not sent");
    return;
  }
  bridge->OnReturnClick();
}

void BridgeShellHost::ClearVideoUrlCallback() {
  if (SDKManager* bridge = Bridge()) bridge->ClearVideoUrlResultEvent();
}

void BridgeShellHost::createVibration() {
  SDKManager* bridge = Bridge();
  HostActivity* activity = bridge ? bridge->currentObj() : HostRuntime::CurrentActivity();
  if (!activity) {
    Log::Debug("return menu: no host activity; no vibration");
    return;
  }
  if (HostCallResult r = activity->createVibration(); !r) {
    Log::Debug("return menu: createVibration failed: {}", r.message);
  }
}

void BridgeShellHost::SetPortraitOrientation() { Log::Debug("touchpad screen: portrait orientation"); }

void BridgeShellHost::KeepScreenOn() {
  if (!device_) {
    Log::Debug("panel stack: no device; screen sleep unchanged");
    return;
  }
  device_->SetScreenSleep(ScreenSleep::Prevented);
}

void BridgeShellHost::GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, const std::string& name,
                                  ShellVideoUrlCallback done) {
  SDKManager* bridge = Bridge();
  if (!bridge) {
    Log::Error("routing: no host bridge; no playable address for {}", fileName);
    return;
  }
  bridge->GetVideoUrl(owner, fileName, 0, name, VideoKind::Single, std::move(done));
}

bool BridgeShellHost::OpenUrl(const std::string& url) {
  if (!device_) {
    Log::Error("routing: no device; {} not opened in the browser", url);
    // False tells the caller that no browser was asked; otherwise the device's own result is
    // passed on.
    return false;
  }
  return device_->OpenUrl(url);
}

void BridgeShellHost::Quit() {
  if (!device_) {
    Log::Error("routing: no device; the application does not end");
    return;
  }
  device_->Quit();
}

}  // namespace mirel
