#pragma once
// What a page shows while it waits for the server and when what it asked for did not come: one
// spinner and one failure line, the same on every page. A page reaches it through its base
// (UI_BasePanel::BeginWaiting, EndWaiting, ShowFailure, HideFailure); the base adds this
// behaviour to the page's node on first use.
//
//   BeginWaiting(DataHandler_Film::GetTeleplayInfoById(Owner(), id, [this](const Data_FilmPtr& film) {
//     EndWaiting();            // first thing in the reply: the spinner and any failure line go
//     Show(film);
//   }), [this] { Ask(); });     // what "重试" does when the request ends without a call
//
// - The spinner shows from BeginWaiting until EndWaiting, ShowFailure, or the end of every
//   request it watches without the page calling either (a failed request and a reply that does
//   not decode call nothing): then the failure line shows with kFailureText and the retry given
//   to BeginWaiting. Nothing leaves it turning.
// - The failure line shows the page's text, the way back (kWayBack: the return gesture) and,
//   when there is something to try again, the retry control ("重试"). In focus mode the retry
//   control takes the highlight (the page's focus manager keeps it as its only row) for as long
//   as the line shows; hiding the line gives the page its rows and highlight back exactly. Should
//   the page rebuild its rows meanwhile (a load announced as finished), those are the rows it
//   gets back, and the retry keeps the highlight. A tap on it hides the line and runs the retry.
//   Without a retry the control is hidden and the highlight stays where it was.
// - A page keeps what it showed before: nothing here clears the page's content.
//
// The parts come from the page's layout when it names them (UI_BasePanel's fields waitSpinner,
// failureLine, failureText, retryButton), else a UI_LoadPanel / nothing found under the page;
// what is missing is built on first use: a ring of dots turning in the page's middle, a dark
// band with a 40 px line, a 30 px way back and the retry button.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ReplyHandle.h"
#include <variant>

#include "focus/Touch_Full.h"
#include "focus/TouchMove.h"
#include "input/BasePointerHandler.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"

namespace mirel {

class PageWait : public Behaviour {
  MIREL_BEHAVIOUR(PageWait)
 public:
  static inline const std::string kFailureText = "加载失败，请稍后再试";
  static inline const std::string kWayBack = "长按触控板，向左滑动返回";
  static inline const std::string kRetryLabel = "重试";

  // Where built parts go (the page's root) and what the page's layout gave; set by the base.
  NodeRef root;
  NodeRef spinner;
  NodeRef failureLine;
  Ref<Text> failureText;
  Ref<BasePointerHandler> retryButton;
  bool takesFocus = true;  // the retry takes the highlight while the line shows

  // Shows the spinner (and hides a failure line) until the page ends the wait; `request` (may be
  // empty: the page ends the wait itself) is watched for ending without a call, `retry` is what
  // the failure line then offers. Several requests may be watched at once.
  void Begin(ReplyObserver request, std::function<void()> retry);
  // The reply came: the spinner and the failure line go.
  void End();
  // Ends the wait and shows the failure line with `text` ("" is kFailureText); `retry` empty:
  // no retry control, the way back only.
  void Fail(const std::string& text, std::function<void()> retry);
  void HideFailure();

  bool Waiting() const { return waiting_; }
  bool SpinnerShown() const;
  bool FailureShown() const;
  bool RetryOffered() const { return static_cast<bool>(retry_); }
  // The line shown, "" while none shows.
  std::string FailureLine() const;
  // The parts (built on first use).
  Node* SpinnerNode();
  Node* FailureNode();
  BasePointerHandler* RetryControl();

  // Runs the retry of the line shown (what a tap on the retry control does).
  void Retry();

  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void ShowSpinner(bool shown);
  void FindSpinner(bool build);
  void BuildFailureLine();
  void BindRetry();
  void TakeFocus();
  void KeepFocus();
  void GiveFocusBack();

  std::vector<ReplyObserver> requests_;
  std::function<void()> pendingRetry_;  // what the failure line offers if the requests end unanswered
  std::function<void()> retry_;         // what the failure line shown offers
  bool waiting_ = false;
  bool builtLine_ = false;
  Weak<BasePointerHandler> boundRetry_;
  // The page's focus manager while the retry holds the highlight, and what it had before.
  Weak<TouchMove> grid_;
  Weak<Touch_Full> list_;
  std::variant<std::monostate, TouchMove::FocusState, Touch_Full::FocusState> saved_;
  std::optional<FocusPos> left_;  // where the highlight was when the retry took it
};

}  // namespace mirel
