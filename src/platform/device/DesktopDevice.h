#pragma once
// The device facts of a desktop run. The display count is a setting (headless runs) or comes
// from a source the window layer installs (two while both windows exist). Keeping the screen
// awake is handed to a handler the window layer installs (it owns SDL); until then the request is
// remembered and given to the handler when it arrives.
//
// Internet reachability: with a probe target (the content server's host and port) the answer is
// whether that server accepts a connection, checked once a second on a worker thread
// (ServerProbe), since on the desktop the portal's internet is its content server; without one,
// the machine's default route (Reachability).

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/BrowserLauncher.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/ServerProbe.h"

namespace mirel {

struct DesktopDeviceSettings {
  int displayCount = 2;
  std::string browserProgram = "xdg-open";
  ReachabilitySources reachability = {};
  // The server whose answer stands for the internet; empty host: the default route decides.
  std::string probeHost;
  uint16_t probePort = 0;
};

class DesktopDevice final : public DeviceFacts {
 public:
  explicit DesktopDevice(DesktopDeviceSettings settings = {});

  int DisplayCount() const override;
  NetworkReachability InternetReachability() override;
  void SetScreenSleep(ScreenSleep sleep) override;
  bool OpenUrl(std::string_view url) override { return browser_.Open(url); }
  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }

  // Checks `host`:`port` from now on (replacing an earlier target); an empty host goes back to
  // the default route.
  void SetProbeTarget(const std::string& host, uint16_t port);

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
  std::unique_ptr<ServerProbe> probe_;
  BrowserLauncher browser_;
  std::atomic<bool> quitRequested_{false};
};

}  // namespace mirel
