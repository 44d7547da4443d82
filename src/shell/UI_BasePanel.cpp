/*
 * Shows and hides a page and gives it its spinner and failure line. OnEnter scales the panel root
 * up from zero and records the entry time, while OnExit hides the page and tells the raycaster.
 * The calls that start or end waiting and failure go through Wait(), which makes a PageWait on
 * demand and keeps only a weak reference to it.
 */
#include "shell/UI_BasePanel.h"

#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/time/WallClock.h"
#include "platform/tween/TweenService.h"
#include "shell/PageWait.h"

namespace mirel {

Node& UI_BasePanel::panel() {
  if (!mRect) mRect = NodeRef(&GetNode());
  return *mRect.Get();
}

const std::string& UI_BasePanel::PanelName() const { return GetNode().Name(); }

std::chrono::system_clock::time_point UI_BasePanel::Now() const { return WallClock::Or(Services().wallClock).Now(); }

void UI_BasePanel::OnEnter() {
  Node& root = panel();
  // A zoom still running from an earlier entry would go on writing the scale, so it is stopped
  // before the reset to zero.
  enterTween_.Kill();
  root.localScale = {0, 0, 0};
  GetNode().SetActive(true);
  if (TweenService* tweens = HasScene() ? Services().tweens : nullptr) {
    enterTween_ = tweens->DOScale(&root, 1.0f, EnterTime);
  } else {
    root.localScale = {1, 1, 1};  // no engine: no animation, shown at once
  }
  IsEnter = true;
  M_StartTime = TimeText::LocalDateTime(Now());
}

void UI_BasePanel::OnExit() {
  GetNode().SetActive(false);
  IsEnter = false;
  if (MirelRaycaster::Instance) MirelRaycaster::Instance->OnUiChanged();
}

// The configured fields are copied only when the component is made, so later changes to them do
// not reach it. A component that is gone or marked destroyed is replaced by a new one.
PageWait& UI_BasePanel::Wait() {
  if (PageWait* wait = wait_.Get(); wait && !wait->IsDestroyed()) return *wait;
  PageWait* wait = GetNode().AddComponent<PageWait>();
  wait->root = NodeRef(&panel());
  wait->spinner = waitSpinner;
  wait->failureLine = failureLine;
  wait->failureText = failureText;
  wait->retryButton = retryButton;
  wait->takesFocus = failureTakesFocus;
  wait_ = Weak<PageWait>(wait);
  return *wait;
}

void UI_BasePanel::BeginWaiting(const ReplyHandle& request, std::function<void()> retry) {
  Wait().Begin(request.Observe(), std::move(retry));
}

void UI_BasePanel::BeginWaiting(ReplyObserver request, std::function<void()> retry) {
  Wait().Begin(std::move(request), std::move(retry));
}

void UI_BasePanel::EndWaiting() { Wait().End(); }

void UI_BasePanel::ShowFailure(const std::string& text, std::function<void()> retry) {
  Wait().Fail(text, std::move(retry));
}

void UI_BasePanel::HideFailure() { Wait().HideFailure(); }

// Reads wait_ directly, since Wait() would add a component just to answer that nothing is pending.
bool UI_BasePanel::Waiting() const {
  const PageWait* wait = wait_.Get();
  return wait && wait->Waiting();
}

bool UI_BasePanel::FailureShown() const {
  const PageWait* wait = wait_.Get();
  return wait && wait->FailureShown();
}

}  // namespace mirel
