/*
 * Turns the login form's clicks into requests: the handlers read the two fields, stop at empty
 * input with an error line, and otherwise send a request that answers through a callback. Each
 * call outward first looks for a replacement in the user area's `login` and falls back to the
 * default. The code reply comes back to the form, while the login reply is routed through the
 * portal. getSucceesTime is kept when the form is hidden, which is what lets OnEnable resume a
 * running count-down.
 */
#include "user/UI_LoginPanel.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/time/Clock.h"
#include "services/LoginHandler.h"
#include "shell/UIManager.h"
#include "user/UserArea.h"

namespace mirel {

namespace {
// Null without a scene or when the portal has no user area, so the callers test it before use.
UserArea* AreaOf(const UI_LoginPanel& form) { return form.HasScene() ? PortalOf(form).Area<UserArea>() : nullptr; }
}  // namespace

void UI_LoginPanel::Awake() {
  if (UserArea* area = AreaOf(*this)) area->SetLoginForm(this);
}

void UI_LoginPanel::OnDestroy() {
  if (UserArea* area = AreaOf(*this)) area->ForgetLoginForm(this);
  // The handlers added in Start capture this form and are keyed by it; removing them by the same
  // key keeps a button from calling a destroyed form.
  for (auto* b : {getCodeButton.Get(), loginButton.Get(), cancelButton.Get()})
    if (b) b->OnClickEvent.Remove(this);
}

void UI_LoginPanel::Start() {
  auto bind = [this](const Ref<BasePointerHandler>& button, void (UI_LoginPanel::*action)()) {
    if (BasePointerHandler* b = button.Get()) b->OnClickEvent.Add(this, [this, action](Vec2) { (this->*action)(); });
  };
  bind(getCodeButton, &UI_LoginPanel::OnGetCodeClick);
  bind(loginButton, &UI_LoginPanel::OnLoginClick);
  bind(cancelButton, &UI_LoginPanel::OnCancelClick);
}

// Without a clock the reading is 0, so no time seems to pass and a count-down resumes in full.
double UI_LoginPanel::Now() const { return HasScene() && Services().clock ? Services().clock->Time() : 0.0; }

std::string UI_LoginPanel::Field(const Ref<InputField>& f) const {
  const InputField* field = f.Get();
  return field ? field->text : std::string();
}

void UI_LoginPanel::OnEnable() {
  const double now = Now();
  Log::Debug("getSucceesTime:{} Time.time-getSucceesTime={}", getSucceesTime, now - getSucceesTime);
  // The test for -1 is needed early on: at 10 s after start-up, 10 - (-1) = 11 is below 60 and
  // would start a count with no code sent. With a code sent at 100 and the form shown at 130.5,
  // 29.5 s remain and the count resumes at 29.
  if (getSucceesTime != -1 && now - getSucceesTime < GetCodeColldown) {
    // Cut to whole seconds; the small allowance keeps frame-time rounding (25 s that reads as
    // 25.00001) from taking a second away.
    const int left = static_cast<int>(std::floor(GetCodeColldown - (now - getSucceesTime) + 1e-3));
    if (UI_CountDownImage* c = countDownImage.Get()) c->DoCount(left);
  }
  if (InputField* tel = input_Tel.Get()) tel->ActivateInputField();
}

void UI_LoginPanel::OnDisable() {
  if (InputField* f = input_Tel.Get()) f->SetText("");
  if (InputField* f = input_Code.Get()) f->SetText("");
  if (UI_CountDownImage* c = countDownImage.Get()) c->GetNode().SetActive(false);
  hideError_.Cancel();
  HideError();
}

void UI_LoginPanel::ShowError(const std::string& info) {
  Log::Info("显示了错误信息:{}", info);
  Text* t = errorTex.Get();
  if (!t) return;
  t->text = info;
  t->GetNode().SetActive(true);
  // Drops the hiding of an earlier error. With errors at 0 s and 3 s, the first timer would
  // otherwise hide the second text at 5 s instead of 8 s.
  hideError_.Cancel();
  if (TimerService* timers = HasScene() ? Services().timers : nullptr) {
    hideError_ = timers->After(Owner(), kErrorSeconds, [this] { HideError(); });
  }
}

void UI_LoginPanel::HideError() {
  if (Text* t = errorTex.Get()) t->GetNode().SetActive(false);
}

void UI_LoginPanel::OnGetCodeClick() {
  const std::string tel = Field(input_Tel);
  if (tel.empty()) {
    ShowError(kNoPhone);
    return;
  }
  auto done = [this](bool success) { GetCodeResult(success); };
  UserArea* area = AreaOf(*this);
  codeRequest_ = area && area->login.requestCode ? area->login.requestCode(Owner(), tel, done)
                                                 : LoginHandler::GetLoginCode(Owner(), tel, done);
  // Does not wait for the reply, so the code field is activated even if the request fails later.
  if (InputField* code = input_Code.Get()) code->ActivateInputField();
}

void UI_LoginPanel::GetCodeResult(bool success) {
  if (!success) {
    ShowError(kCodeFailed);
    return;
  }
  // The cooldown is measured from the successful reply, not from the click; a failure returns
  // above and leaves the earlier time as it was.
  getSucceesTime = Now();
  if (UI_CountDownImage* c = countDownImage.Get()) c->DoCount(GetCodeColldown);
}

void UI_LoginPanel::OnLoginClick() {
  const std::string tel = Field(input_Tel);
  if (tel.empty()) {
    ShowError(kNoPhone);
    return;
  }
  const std::string code = Field(input_Code);
  if (code.empty()) {
    ShowError(kNoCode);
    return;
  }
  // The result goes to whoever the portal names when it comes (the form may be gone by then).
  PortalContext* portal = &PortalOf(*this);
  auto done = [portal](const LoginResult& result) {
    UserArea* area = portal->Area<UserArea>();
    if (area && area->login.loginResult) {
      area->login.loginResult(result);
    } else if (portal->game) {
      portal->game->DecodeLoginResult(result);
    } else {
      Log::Error("UI_LoginPanel: a login result and nobody to hand it to");
    }
  };
  UserArea* area = AreaOf(*this);
  loginRequest_ = area && area->login.requestLogin ? area->login.requestLogin(Owner(), tel, code, done)
                                                   : LoginHandler::Login(Owner(), tel, code, done);
}

void UI_LoginPanel::OnCancelClick() {
  UserArea* area = AreaOf(*this);
  if (area && area->login.cancel) {
    area->login.cancel();
  } else if (UIManager* stack = PortalOf(*this).stack) {
    stack->OnLoginCancelClick();
  }
}

void UI_LoginPanel::OnLoginResult(const LoginResult& loginResult) {
  if (!loginResult.result) ShowError(loginResult.info);
}

}  // namespace mirel
