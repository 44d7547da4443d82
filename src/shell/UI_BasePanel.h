#pragma once
// The base of every page on the glasses (a panel of the panel stack, see UIManager).
//
// Fields (layouts set the configured ones):
//   mRect         the panel's own root node; its own node when not set
//   EnterTime     seconds of the opening zoom (0.5)
//   IsEnter       the panel is shown
//   IsFullScreen  while on top, the status bar is hidden
//   AutoDestory   destroyed when popped (pages created on demand)
//   waitSpinner, failureLine, failureText, retryButton
//                 the page's spinner and failure line, when its layout has its own (PageWait.h)
//   failureTakesFocus
//                 the retry takes the highlight while the line shows (true); false for a page
//                 whose own rows hold its failure line's controls
//   LockReturn    while set, "return" goes to the panel's own OnReturnClick instead of popping
//   Hidelast      pushing this panel hides the one below (true)
//   M_Index       the panel's level; two panels of the same level (not -1) replace each other
//   M_StartTime   local time of the last entry, "yyyy-MM-dd HH:mm:ss" (usage events)
//   focusRows, focusStart, focusJumps, focusTitleRows
//                 the page's focus rows as its layout names them (PageFocus.cpp): one node per
//                 row, the node the focus starts on, the jump table by name, how many of the
//                 first row nodes are title rows of a list page
//
// OnEnter zooms the panel in from scale 0 over EnterTime; OnExit hides it and tells the cursor
// that the elements under it changed. Derived pages call these and add their own steps.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/AssetType.h"
#include "focus/FocusLayout.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/tween/Tween.h"
#include "shell/PageWait.h"

namespace mirel {

class TouchMove;
class Touch_Full;

class UI_BasePanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_BasePanel)
 public:
  NodeRef waitSpinner;
  NodeRef failureLine;
  Ref<Text> failureText;
  Ref<BasePointerHandler> retryButton;
  bool failureTakesFocus = true;
  NodeRef mRect;
  float EnterTime = 0.5f;
  bool IsEnter = false;
  bool IsFullScreen = false;
  bool AutoDestory = false;
  bool LockReturn = false;
  bool Hidelast = true;
  int M_Index = -1;
  std::string M_StartTime;
  std::vector<NodeRef> focusRows;
  NodeRef focusStart;
  std::string focusJumps;
  int focusTitleRows = 0;

  static void DeclareFields(Fields<UI_BasePanel> f) {
    f.Field("mRect", &UI_BasePanel::mRect)
        .Field("waitSpinner", &UI_BasePanel::waitSpinner)
        .Field("failureLine", &UI_BasePanel::failureLine)
        .Field("failureText", &UI_BasePanel::failureText)
        .Field("retryButton", &UI_BasePanel::retryButton)
        .Field("failureTakesFocus", &UI_BasePanel::failureTakesFocus)
        .Field("EnterTime", &UI_BasePanel::EnterTime)
        .Field("IsFullScreen", &UI_BasePanel::IsFullScreen)
        .Field("AutoDestory", &UI_BasePanel::AutoDestory)
        .Field("LockReturn", &UI_BasePanel::LockReturn)
        .Field("Hidelast", &UI_BasePanel::Hidelast)
        .Field("M_Index", &UI_BasePanel::M_Index)
        .Field("focusRows", &UI_BasePanel::focusRows)
        .Field("focusStart", &UI_BasePanel::focusStart)
        .Field("focusJumps", &UI_BasePanel::focusJumps)
        .Field("focusTitleRows", &UI_BasePanel::focusTitleRows);
  }

  // The panel's root node (mRect, looked up on first use: the own node when not set).
  Node& panel();
  // The name the stack logs: the node's name.
  const std::string& PanelName() const;

  virtual void OnEnter();
  virtual void OnExit();
  // "Return" while LockReturn is set. Does nothing here.
  virtual void OnReturnClick() {}

  // ---- focus rows (PageFocus.cpp) -----------------------------------------------------------
  // True when the layout names focus rows.
  bool NamesFocus() const { return !focusRows.empty(); }
  // The rows the layout names, as they are now (hidden controls passed over): for the grid
  // manager; with a column count, for a list manager (its rows after the title rows cut into rows
  // of that many).
  FocusLayout PageFocus() const;
  FocusLayout PageFocus(int columnCount) const;
  // Hands PageFocus to `manager`; false, and nothing changes, when the layout names no rows or
  // there is no manager. The list manager rebuilds (Touch_Full::Rebuild: its position kept, its
  // content back at the top with `fromTop`), and only while it is shown in focus mode.
  bool ApplyPageFocus(TouchMove* manager) const;
  bool ApplyPageFocus(Touch_Full* manager, bool fromTop = false) const;
  // The stack asks the page on top to build its focus (a detail page, 0.1 s after its push).
  // Here: the layout's rows to the page's first visible focus manager.
  virtual void BuildFocus(AssetType kind);

  // The date and time M_StartTime is taken from: the engine's wall clock.
  std::chrono::system_clock::time_point Now() const;

  // ---- waiting for the server and failing (the one spinner and failure line, PageWait.h) ------
  // The spinner shows until EndWaiting or ShowFailure; a request that ends without either shows
  // the failure line offering `retry`.
  void BeginWaiting(const ReplyHandle& request, std::function<void()> retry = {});
  void BeginWaiting(ReplyObserver request = {}, std::function<void()> retry = {});
  // The reply came: the spinner and the failure line go. Call it first in the reply.
  void EndWaiting();
  // The failure line with `text` ("" is "加载失败，请稍后再试"), the way back and, with `retry`,
  // the retry control.
  void ShowFailure(const std::string& text = {}, std::function<void()> retry = {});
  void HideFailure();
  bool Waiting() const;
  bool FailureShown() const;
  // The page's spinner and failure line (made on first use).
  PageWait& Wait();

 protected:
  Tween enterTween_;
  Weak<PageWait> wait_;
};

}  // namespace mirel
