#pragma once
// The host activity of the desktop host.
//
// - activeGlass shows the glasses window and createVibration shakes the phone window, through
//   handlers the window layer installs (until then each call is logged as having no window).
// - getRotationVector answers the rotation last set (SetRotationVector, Turn: the keyboard and
//   gesture scripts); it starts looking straight ahead (0, 0, 0, 1).
// - hostCallback keeps the notifications; "InitFinish" makes the host deliver "Login" with the
//   configured user on the next Pump(), as the phone's host app does once the portal is up.
// - getPackageManager is the list of "installed" apps; startActivity launches the app's command.
// - Messages to the portal are queued and delivered in Pump() (once per frame, main thread).

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/DesktopPackageManager.h"
#include "platform/host/HostActivity.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/host/ProcessLauncher.h"

namespace mirel {

// Whether the host logs the configured user in when the portal reports "InitFinish".
enum class HostAutoLogin { OnInitFinish, Never };

struct DesktopActivitySettings {
  std::string user = "13800138000";  // the identity the host reports ("" logs nobody in)
  HostAutoLogin autoLogin = HostAutoLogin::OnInitFinish;
  // The "installed" apps: the first of these files that exists (see DesktopPackageManager).
  std::vector<std::filesystem::path> appsFiles;
};

struct HostNotification {
  std::string name;
  std::string json;
};

class DesktopActivity final : public HostActivity {
 public:
  explicit DesktopActivity(DesktopActivitySettings settings);

  HostCallResult activeGlass() override;
  HostCallResult createVibration() override;
  std::optional<std::array<float, 4>> getRotationVector() override;
  HostCallResult hostCallback(const std::string& name, const std::string& json) override;
  HostPackageManager* getPackageManager() override { return &packages_; }
  HostCallResult startActivity(const LaunchIntent& intent) override;

  // Window layer: what shows the glasses window and what shakes the phone window.
  void SetGlassesWindowHandler(std::function<void()> show) { showGlasses_ = std::move(show); }
  void SetVibrationHandler(std::function<void()> vibrate) { vibrate_ = std::move(vibrate); }

  // The rotation vector getRotationVector answers (normalised; a zero vector is refused).
  bool SetRotationVector(const std::array<float, 4>& q);
  // Turns the head by yaw (about the vertical, degrees, positive left) and pitch (about the
  // sideways axis, positive up) from where it looks now.
  void Turn(float yawDegrees, float pitchDegrees);

  // Queues a message to the portal, delivered in the next Pump().
  void QueueMessage(std::string name, std::string argument);
  // The "Login" message the host sends for `user` ({"user":"..."}).
  static std::string LoginMessage(const std::string& user);
  // Delivers the queued messages and reaps launched apps that have ended. Main thread.
  void Pump();
  // Messages queued and not yet delivered.
  size_t MessagesWaiting() const { return messages_.Waiting(); }

  const std::vector<HostNotification>& Notifications() const { return notifications_; }
  int GlassesActivations() const { return glassesActivations_; }
  int Vibrations() const { return vibrations_; }
  const DesktopActivitySettings& Settings() const { return settings_; }
  ProcessLauncher& Launcher() { return launcher_; }

 private:
  DesktopActivitySettings settings_;
  DesktopPackageManager packages_;
  ProcessLauncher launcher_;
  MainThreadQueue messages_;
  std::function<void()> showGlasses_;
  std::function<void()> vibrate_;
  std::array<float, 4> rotation_{0, 0, 0, 1};
  float yaw_ = 0, pitch_ = 0;
  std::vector<HostNotification> notifications_;
  int glassesActivations_ = 0;
  int vibrations_ = 0;
  bool noWindowLogged_ = false;
};

}  // namespace mirel
