#pragma once
// What the panel stack and the return menu ask of the host bridge: the host message for a
// return at the root page, dropping the pending video-address callback, one vibration, the
// phone's orientation and its screen sleep. The host bridge implements it; LoggingShellHost
// stands in (and logs each call) until the bridge is wired.

namespace mirel {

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
