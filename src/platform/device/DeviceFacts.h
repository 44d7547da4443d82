#pragma once
// What the portal asks of the device it runs on: how many displays are connected, whether the
// internet is reachable, keeping the screen awake, opening an address in the system browser, and
// ending the application. The desktop implementation is DesktopDevice; tests use it or a fake.

#include <string_view>

#include "platform/device/Reachability.h"

namespace mirel {

enum class ScreenSleep { Allowed, Prevented };

class DeviceFacts {
 public:
  virtual ~DeviceFacts() = default;

  // Displays connected now (the phone and the glasses make two).
  virtual int DisplayCount() const = 0;
  virtual NetworkReachability InternetReachability() = 0;
  // Keeps the screen from dimming and locking (Prevented) or lets it sleep again (Allowed).
  virtual void SetScreenSleep(ScreenSleep sleep) = 0;
  // Opens an http or https address in the system browser; false (and logged) when refused.
  virtual bool OpenUrl(std::string_view url) = 0;
  // Asks the application to end; the main loop reads QuitRequested() and stops after the frame.
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
};

}  // namespace mirel
