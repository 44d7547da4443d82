/*
 * Provides the fallback behaviour of the hooks and a variant that can be wired with function
 * objects. The base class logs most calls and drops them, while the two host calls go through to
 * the device. In the variant each override tests its own function member and calls either that or
 * the base version, so members can be set one by one and at any time before the call.
 */
#include "core/GameManagerHooks.h"

#include "core/AndroidProcessData.h"
#include "platform/host/HostActivity.h"
#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

// Logged at debug level only, since running with some parts unwired is an allowed state.
void NotWired(const char* call) { Log::Debug("GameManager: {} is not wired yet; nothing done", call); }

}  // namespace

void GameManagerHooks::OnLoginSuccess() { NotWired("OnLoginSuccess"); }
void GameManagerHooks::ShowLoginPanel() { NotWired("ShowLoginPanel"); }
void GameManagerHooks::SetLoginError(const std::string&) { NotWired("SetLoginError"); }
void GameManagerHooks::LoadLocalRecords() { NotWired("LoadLocalRecords"); }
void GameManagerHooks::RequestHomeAssets() { NotWired("RequestHomeAssets"); }
// The callback is dropped without being called, so no avatar is placed and SetAvatar does not log
// a missing model either.
void GameManagerHooks::RequestAvatar(const TaskOwnerPtr&, std::function<void(Node*)>) { NotWired("RequestAvatar"); }
// The host calls go to the installed host (HostRuntime); without one they do nothing.
void GameManagerHooks::ActiveGlass() { AndroidProcessData::ActiveGlass(); }
// Read every frame, so it stays quiet: without a host the last vector is kept.
std::optional<std::array<float, 4>> GameManagerHooks::GetRotationVector() {
  // The activity is fetched on each call, so a host installed later is picked up without rewiring.
  HostActivity* activity = HostRuntime::CurrentActivity();
  return activity ? activity->getRotationVector() : std::nullopt;
}
void GameManagerHooks::ShowError(const std::string&, const std::string&) { NotWired("ShowError"); }
void GameManagerHooks::QuitApplication() { NotWired("QuitApplication"); }

void GameManagerFunctionHooks::OnLoginSuccess() {
  // The base call is qualified by its class name here and in the overrides below; an unqualified
  // call would dispatch back to the override and recurse without end.
  onLoginSuccess ? onLoginSuccess() : GameManagerHooks::OnLoginSuccess();
}
void GameManagerFunctionHooks::ShowLoginPanel() {
  showLoginPanel ? showLoginPanel() : GameManagerHooks::ShowLoginPanel();
}
void GameManagerFunctionHooks::SetLoginError(const std::string& info) {
  setLoginError ? setLoginError(info) : GameManagerHooks::SetLoginError(info);
}
void GameManagerFunctionHooks::LoadLocalRecords() {
  loadLocalRecords ? loadLocalRecords() : GameManagerHooks::LoadLocalRecords();
}
void GameManagerFunctionHooks::RequestHomeAssets() {
  requestHomeAssets ? requestHomeAssets() : GameManagerHooks::RequestHomeAssets();
}
void GameManagerFunctionHooks::RequestAvatar(const TaskOwnerPtr& owner, std::function<void(Node*)> setAvatar) {
  // Moving setAvatar in both arms is fine because only the chosen one is evaluated.
  requestAvatar ? requestAvatar(owner, std::move(setAvatar))
                : GameManagerHooks::RequestAvatar(owner, std::move(setAvatar));
}
void GameManagerFunctionHooks::ActiveGlass() {
  // With no member set this still reaches the real host, unlike the panel calls, whose fallback
  // only logs.
  activeGlass ? activeGlass() : GameManagerHooks::ActiveGlass();
}
std::optional<std::array<float, 4>> GameManagerFunctionHooks::GetRotationVector() {
  // The test is whether a function is set, not what it returns: a function that yields nothing is
  // not followed by a question to the host, and GameManager::GlassAngle then keeps its last
  // vector.
  return getRotationVector ? getRotationVector() : GameManagerHooks::GetRotationVector();
}
void GameManagerFunctionHooks::ShowError(const std::string& message, const std::string& url) {
  showError ? showError(message, url) : GameManagerHooks::ShowError(message, url);
}
void GameManagerFunctionHooks::QuitApplication() {
  // Without a function set the application does not end, so GameManager::OnAppButtonClick leaves
  // the portal running after it opens an app.
  quitApplication ? quitApplication() : GameManagerHooks::QuitApplication();
}

}  // namespace mirel
