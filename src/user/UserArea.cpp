/*
 * Opens the user centre's pages on the portal's stack and holds a weak link to the login form.
 * Stack logs and returns null when there is no stack, which ends the call; Open pushes a page only
 * if the lookup by id succeeds. The form sets and clears its own link, and error texts reach it
 * through LoginForm.
 */
#include "user/UserArea.h"

#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"

namespace mirel {

UIManager* UserArea::Stack(const char* what) const {
  if (!portal_.stack) Log::Error("user centre: no panel stack to open {} on", what);
  return portal_.stack;
}

// Without a game object nobody counts as logged in, so the gated pages lead to the login prompt.
bool UserArea::LoggedIn() const { return portal_.game && portal_.game->IsLogined(); }

void UserArea::Open(const char* id, const char* what) {
  UIManager* stack = Stack(what);
  if (!stack) return;
  UI_BasePanel* page = nullptr;
  if (stack->PageTarget<UI_BasePanel>(id, what, &page)) stack->ShowPanel(page);
}

void UserArea::ShowUserPanel() {
  UIManager* stack = Stack("the user page");
  if (!stack) return;
  if (!LoggedIn()) {
    stack->ShowLoginPanel();
    return;
  }
  Open(kPageUser, "用户中心");
}

void UserArea::ShowUserRecordPanel() {
  UIManager* stack = Stack("the history page");
  if (!stack) return;
  if (!LoggedIn()) {
    stack->ShowLoginPanel();
    return;
  }
  Open(kPageUserHistory, "观看记录");
}

void UserArea::ShowUserCollectPanel() { Open(kPageUserFavourites, "我的收藏"); }

void UserArea::ShowSettingPanel() { Open(kPageSettings, "设置"); }

void UserArea::ShowTeachPanel() {
  UIManager* stack = Stack("the teaching page");
  if (!stack) return;
  // Must come before Open, or the return would act on the teaching page just pushed.
  stack->OnReturnClick();
  Open(kPageTeaching, "使用教程");
}

void UserArea::SetLoginForm(UI_LoginPanel* form) {
  UI_LoginPanel* shown = form_.Get();
  if (shown && shown != form && !shown->IsDestroyed()) Log::Error("user centre: a second login form replaces the first");
  form_ = Weak<UI_LoginPanel>(form);
}

void UserArea::ForgetLoginForm(const UI_LoginPanel* form) {
  // Clears the link only for the form it holds: if form B has replaced form A, the later end of A
  // must not unregister B.
  if (form_.Get() == form) form_ = nullptr;
}

UI_LoginPanel* UserArea::LoginForm() const {
  UI_LoginPanel* form = form_.Get();
  return form && !form->IsDestroyed() ? form : nullptr;
}

void UserArea::ShowLoginError(const std::string& info) {
  if (UI_LoginPanel* form = LoginForm()) {
    form->ShowError(info);
  } else {
    Log::Error("user centre: no login form to show \"{}\" on", info);
  }
}

}  // namespace mirel
