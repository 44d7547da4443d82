#pragma once
// The user area, the front door of the user centre: the user page and the history page behind
// the login (nobody logged in: the login prompt instead), the favourites, settings and teaching
// pages, and the phone's login form (the server's refusal shown on it, and what its buttons call).
//
//   UserArea user(portal);
//   portal.SetArea(&user);   // the login form finds it through its scene
//
// The pages open by their ids (kPageUser, ...) on the portal's stack; a page that is not on the
// table yet answers with its notice ("用户中心暂未开放").

#include <functional>
#include <string>

#include "platform/scene/Handle.h"
#include "shell/AreaOperations.h"
#include "user/UI_LoginPanel.h"

namespace mirel {

class PortalContext;
class UIManager;

// Page ids of the user centre's rows.
inline constexpr const char* kPageUser = "user";                  // the user page
inline constexpr const char* kPageUserHistory = "user_history";   // what the user watched, read and sang
inline constexpr const char* kPageUserFavourites = "user_favourites";
inline constexpr const char* kPageSettings = "settings";
inline constexpr const char* kPageTeaching = "teaching";

class UserArea : public UserOperations {
 public:
  explicit UserArea(PortalContext& portal) : portal_(portal) {}

  // Login-gated (nobody logged in: the login prompt): the user page, the history page.
  void ShowUserPanel() override;
  void ShowUserRecordPanel() override;
  void ShowUserCollectPanel() override;
  void ShowSettingPanel() override;
  // "Return" first (the page that offered it goes), then the teaching page.
  void ShowTeachPanel() override;

  // The phone's login form registers itself when it wakes (one form; a second replaces the
  // first, logged) and leaves when it goes.
  void SetLoginForm(UI_LoginPanel* form);
  void ForgetLoginForm(const UI_LoginPanel* form);
  UI_LoginPanel* LoginForm() const;
  // The server's refusal text on the login form (logged when there is no form).
  void ShowLoginError(const std::string& info);

  // What the login form calls out to; an empty member means the default: LoginHandler's code
  // and login requests, the central object's login result, the stack's cancel of the login.
  struct LoginCalls {
    UI_LoginPanel::CodeRequest requestCode;
    UI_LoginPanel::LoginRequest requestLogin;
    std::function<void(const LoginResult&)> loginResult;
    std::function<void()> cancel;
  } login;

 private:
  UIManager* Stack(const char* what) const;
  bool LoggedIn() const;
  // The table's page `id`, pushed; its notice "<what>暂未开放" while it is not on the table.
  void Open(const char* id, const char* what);

  PortalContext& portal_;
  Weak<UI_LoginPanel> form_;
};

}  // namespace mirel
