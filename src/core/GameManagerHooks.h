#pragma once
// The calls the central object makes into parts of the portal that live elsewhere: the panel
// stack (login prompt, login success), the phone's login form, the local watch records, the home
// request, the avatar request, the host activity, the error page and ending the application. GameManager holds one hooks object; each
// part fills its calls by deriving from it (or by setting the function members of
// GameManagerFunctionHooks). Until then every call logs that nothing is wired and does nothing,
// except the host calls, which go to the installed host (none: nothing happens).

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/time/TaskOwner.h"

namespace mirel {

class Node;

class GameManagerHooks {
 public:
  virtual ~GameManagerHooks() = default;

  // Panel stack: the login succeeded (close the login prompt and the phone's login form).
  virtual void OnLoginSuccess();
  // Panel stack: show the login prompt on the glasses and the login form on the phone.
  virtual void ShowLoginPanel();
  // Phone login form: show the server's failure text.
  virtual void SetLoginError(const std::string& info);
  // Watch records: load the local resume points.
  virtual void LoadLocalRecords();
  // Home screen: request the home recommendations; the panel stack shows them when they arrive.
  virtual void RequestHomeAssets();
  // Login service: request the user's avatar model for `owner` and hand it to `setAvatar` (null
  // when none); nothing is handed over once the owner is gone.
  virtual void RequestAvatar(const TaskOwnerPtr& owner, std::function<void(Node*)> setAvatar);
  // Host activity: switch the glasses display on.
  virtual void ActiveGlass();
  // Host activity: the rotation vector (four floats), or nothing when there is no host.
  virtual std::optional<std::array<float, 4>> GetRotationVector();
  // Routing: the error page with `message` and a download action that opens `url` in the system
  // browser and ends the application.
  virtual void ShowError(const std::string& message, const std::string& url);
  // Device: end the application (after another app was opened).
  virtual void QuitApplication();
};

// Hooks made of function members, for wiring without a class of one's own; an empty member
// falls back to the logging default.
class GameManagerFunctionHooks : public GameManagerHooks {
 public:
  std::function<void()> onLoginSuccess;
  std::function<void()> showLoginPanel;
  std::function<void(const std::string&)> setLoginError;
  std::function<void()> loadLocalRecords;
  std::function<void()> requestHomeAssets;
  std::function<void(const TaskOwnerPtr&, std::function<void(Node*)>)> requestAvatar;
  std::function<void()> activeGlass;
  std::function<std::optional<std::array<float, 4>>()> getRotationVector;
  std::function<void(const std::string&, const std::string&)> showError;
  std::function<void()> quitApplication;

  void OnLoginSuccess() override;
  void ShowLoginPanel() override;
  void SetLoginError(const std::string& info) override;
  void LoadLocalRecords() override;
  void RequestHomeAssets() override;
  void RequestAvatar(const TaskOwnerPtr& owner, std::function<void(Node*)> setAvatar) override;
  void ActiveGlass() override;
  std::optional<std::array<float, 4>> GetRotationVector() override;
  void ShowError(const std::string& message, const std::string& url) override;
  void QuitApplication() override;
};

}  // namespace mirel
