#pragma once
// The device facts of a desktop run. The display count is a setting (headless runs) or comes
// from a source the window layer installs (two while both windows exist). Keeping the screen
// awake is handed to a handler the window layer installs (it owns SDL); until then the request is
// remembered and given to the handler when it arrives.

#include <atomic>
#include <functional>
#include <string>

#include "platform/device/BrowserLauncher.h"
#include "platform/device/DeviceFacts.h"

namespace mirel {

struct DesktopDeviceSettings {
  int displayCount = 2;
  std::string browserProgram = "xdg-open";
  ReachabilitySources reachability = {};
};

class DesktopDevice final : public DeviceFacts {
 public:
  explicit DesktopDevice(DesktopDeviceSettings settings = {});

  int DisplayCount() const override;
  NetworkReachability InternetReachability() override { return reachability_.Status(); }
  void SetScreenSleep(ScreenSleep sleep) override;
  bool OpenUrl(std::string_view url) override { return browser_.Open(url); }
  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }

  void SetDisplayCount(int count);
  // Asked on every DisplayCount(); an empty function returns to the set count.
  void SetDisplayCountSource(std::function<int()> source) { displaySource_ = std::move(source); }
  // Called with each screen-sleep request, and at once with the last one made before.
  void SetScreenSleepHandler(std::function<void(ScreenSleep)> handler);
  ScreenSleep ScreenSleepRequested() const { return screenSleep_; }

  Reachability& NetworkState() { return reachability_; }
  BrowserLauncher& Browser() { return browser_; }

 private:
  int displayCount_;
  std::function<int()> displaySource_;
  std::function<void(ScreenSleep)> screenSleepHandler_;
  ScreenSleep screenSleep_ = ScreenSleep::Allowed;
  Reachability reachability_;
  BrowserLauncher browser_;
  std::atomic<bool> quitRequested_{false};
};

}  // namespace mirel
