#pragma once
// The login form on the phone's own display (inside the touchpad screen): the phone number and
// SMS code fields, "get code" with its 60 s resend count-down, the login and cancel buttons and
// an error line shown for 5 s.
//
//   OnGetCodeClick: an empty number shows "请输入正确的手机号!"; otherwise the code is asked
//     for (GetCodeResult: success starts the count-down, failure shows "获取验证码失败!").
//   OnLoginClick: an empty number or code shows its text; otherwise the signed login with the
//     number and the code, whose outcome goes to the portal's login-result handler
//     (GameManager::DecodeLoginResult): a success closes the form, a refusal puts the server's
//     text here through ShowError.
//   Shown: a code asked for less than GetCodeColldown seconds ago resumes its count-down with
//     the seconds left. Hidden: both fields are cleared and the count-down hidden.
//
// Every error replaces the line at once and schedules its own hiding 5 s later. The form registers
// itself with the user area (UserArea), through which the portal shows a refusal on it; what its
// buttons call is the area's to replace (UserArea::login: tests, other logins); by default the
// requests are LoginHandler's.

#include <functional>
#include <optional>
#include <string>

#include "core/LoginResult.h"
#include "core/ReplyHandle.h"
#include "input/BasePointerHandler.h"
#include "input/InputField.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "widgets/UI_CountDownImage.h"

namespace mirel {

class UI_LoginPanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_LoginPanel)
 public:
  static constexpr float kErrorSeconds = 5.0f;
  static constexpr const char* kNoPhone = "请输入正确的手机号!";
  static constexpr const char* kNoCode = "请输入验证码!";
  static constexpr const char* kCodeFailed = "获取验证码失败!";

  // ---- fields, in order -----------------------------------------------------------------------
  Ref<InputField> input_Tel;
  Ref<InputField> input_Code;
  Ref<Text> errorTex;
  Ref<UI_CountDownImage> countDownImage;
  int GetCodeColldown = 60;
  double getSucceesTime = -1;  // seconds since start-up of the last code sent; -1: never
  // The form's controls.
  Ref<BasePointerHandler> getCodeButton, loginButton, cancelButton;

  static void DeclareFields(Fields<UI_LoginPanel> f) {
    f.Field("input_Tel", &UI_LoginPanel::input_Tel)
        .Field("input_Code", &UI_LoginPanel::input_Code)
        .Field("errorTex", &UI_LoginPanel::errorTex)
        .Field("countDownImage", &UI_LoginPanel::countDownImage)
        .Field("GetCodeColldown", &UI_LoginPanel::GetCodeColldown)
        .Field("getCodeButton", &UI_LoginPanel::getCodeButton)
        .Field("loginButton", &UI_LoginPanel::loginButton)
        .Field("cancelButton", &UI_LoginPanel::cancelButton);
  }

  // ---- what the form calls out to (UserArea::login; defaults: LoginHandler, GameManager, UIManager)
  using CodeRequest = std::function<ReplyHandle(const TaskOwnerPtr&, const std::string& tel, std::function<void(bool)>)>;
  using LoginRequest = std::function<ReplyHandle(const TaskOwnerPtr&, const std::string& tel, const std::string& code,
                                                 std::function<void(const LoginResult&)>)>;

  void OnGetCodeClick();
  void OnLoginClick();
  void OnCancelClick();
  void ShowError(const std::string& info);
  void HideError();
  void GetCodeResult(bool success);
  void OnLoginResult(const LoginResult& loginResult);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  double Now() const;
  std::string Field(const Ref<InputField>& f) const;
  TimerHandle hideError_;
  ReplyHandle codeRequest_, loginRequest_;
};

}  // namespace mirel
