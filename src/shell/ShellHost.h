#pragma once
// What the panel stack and the return menu ask of the host bridge: the host message for a
// return at the root page, dropping the pending video-address callback, one vibration, the
// phone's orientation and its screen sleep; and for content routing the playable address of a
// song, the system browser and ending the application. The host bridge implements it;
// LoggingShellHost stands in (and logs each call) until the bridge is wired.

#include <functional>
#include <optional>
#include <string>

#include "platform/time/TaskOwner.h"

namespace mirel {

// Receives a resolved playable address (absent or "" when it could not be resolved).
using ShellVideoUrlCallback = std::function<void(const std::optional<std::string>& address)>;

class ShellHost {
 public:
  virtual ~ShellHost() = default;

  // The user pressed "return" at the root page: the host message "Return".
  virtual void OnReturnClick() = 0;
  // Forgets the pending callback for a playable address, so a late address starts nothing.
  virtual void ClearVideoUrlCallback() = 0;
  // One short vibration of the phone.
  virtual void createVibration() = 0;
  // Turns the phone to portrait (the touchpad screen).
  virtual void SetPortraitOrientation() = 0;
  // Keeps the phone's screen awake while the portal runs.
  virtual void KeepScreenOn() = 0;

  // Asks the host for the playable address of a single video `fileName` named `name` for
  // `owner`; `done` gets the answer unless a pop dropped it first. The default has no host and
  // answers nothing (logged).
  virtual void GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, const std::string& name,
                           ShellVideoUrlCallback done);
  // Opens an http or https address in the system browser; false when refused (logged).
  virtual bool OpenUrl(const std::string& url);
  // Ends the application after the current frame.
  virtual void Quit();
};

class LoggingShellHost : public ShellHost {
 public:
  void OnReturnClick() override;
  void ClearVideoUrlCallback() override;
  void createVibration() override;
  void SetPortraitOrientation() override;
  void KeepScreenOn() override;
};

}  // namespace mirel
