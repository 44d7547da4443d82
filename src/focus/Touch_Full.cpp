/*
 * Runs one focus over a panel's rows, title rows first and content rows after them, where controls
 * may be hidden. Steps look for a visible control, and running past the end broadcasts
 * RefreshData. New rows come in through Apply, called directly or by Rebuild and SetLayout, which
 * changes rows, title count, position and highlight together. A type selected over the bus is kept
 * as a pending action that the next successful Rebuild runs. Hiding clears `isInitSucceed`, so
 * after the next showing steps wait for new rows, a restored state or ShowPanel.
 */
#include "focus/Touch_Full.h"

#include <algorithm>
#include <optional>

#include "core/MsgKey.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"

namespace mirel {

// ---- life cycle ----------------------------------------------------------------------------------

void Touch_Full::OnEnable() {
  Log::Debug("注册事件!");
  if (IsFocusMode()) Listen();
}

void Touch_Full::OnDisable() {
  isInitSucceed = false;
  isRefreshData = false;
  listening_ = false;
  StopListening();
}

void Touch_Full::Listen() {
  EventBus* bus = ListenToTouchpad(*this);
  if (!bus) return;
  listening_ = true;
  MsgKey::Listen(*bus, MsgKey::ShowPanel, this, [this](AssetType t) { OnShowPanel(t); });
  MsgKey::Listen(*bus, MsgKey::SelectMovieType, this, [this](int i) { OnSelectMovieType(i); });
  MsgKey::Listen(*bus, MsgKey::SelectOtherTitleType, this, [this](int i) { OnSelectOtherTitleType(i); });
}

void Touch_Full::Update(float) {
  if (!IsFocusMode() || !isInitSucceed) return;
  KeepInView(ControlAt(mirel_Button, pos), pos, scrollContent.Get(), {minY, maxY}, tweenerPos, tweenerDown);
}

void Touch_Full::ScrollToTop() {
  Node* content = scrollContent.Get();
  if (!content) return;
  // A scroll still running would go on moving the content after the reset. Clearing `tweenerPos`
  // as well lets the scroll rule act again on the row it last scrolled for.
  tweenerDown.Kill();
  content->anchoredPosition.y = 0;
  tweenerPos = {-1, -1};
}

// ---- focus ---------------------------------------------------------------------------------------

void Touch_Full::EnterAt(FocusPos at) { EnterControl(mirel_Button, at); }

void Touch_Full::ExitAt(FocusPos at) { ExitControl(mirel_Button, at); }

bool Touch_Full::Visible(FocusPos at) const {
  const BasePointerHandler* control = ControlAt(mirel_Button, at);
  // A control also counts as hidden when one of its ancestors is inactive. The destroyed test has
  // to come before the node is touched.
  return control && !control->IsDestroyed() && control->GetNode().ActiveInHierarchy();
}

void Touch_Full::OnPointerEnter() { EnterAt(pos); }
void Touch_Full::OnPointerExit() { ExitAt(pos); }

void Touch_Full::OnPointerEnter(int x, int y) {
  // Here x is the row and y the column, unlike in the touchpad steps. The control at the old `pos`
  // gets no exit, so the caller must have sent it.
  pos = {x, y};
  EnterAt(pos);
}

void Touch_Full::OnPointerExit(int x, int y) {
  pos = {x, y};
  ExitAt(pos);
}

void Touch_Full::ResetPosZero() {
  if (!IsFocusMode()) return;
  pos = {0, 0};
  EnterAt(pos);
}

void Touch_Full::AskForMore(const char* why) {
  Log::Debug("{}", why);
  // Set before the message goes out, so a Rebuild made in answer to it, even during the send,
  // keeps the scroll offset instead of returning to the top.
  isRefreshData = true;
  if (EventBus* bus = Services().bus) MsgKey::Send(*bus, MsgKey::RefreshData);
}

// ---- moves ---------------------------------------------------------------------------------------

void Touch_Full::OnTouchX(int x) {
  if (!isInitSucceed || x == 0 || !ControlAt(mirel_Button, pos)) return;
  const int rows = static_cast<int>(mirel_Button.size());
  // The search moves a copy, so a left step that finds nothing visible returns with `pos` and the
  // highlight untouched.
  FocusPos at = pos;
  if (x < 0) {
    // Back in reading order to the nearest visible control; none before: nothing happens.
    while (true) {
      if (at.column > 0) {
        --at.column;
      } else {
        int r = at.row - 1;
        while (r >= 0 && RowLength(mirel_Button, r) == 0) --r;
        if (r < 0) return;
        Log::Debug("换行!");
        at = {r, RowLength(mirel_Button, r) - 1};
      }
      if (Visible(at)) break;
    }
    ExitAt(pos);
    pos = at;
    EnterAt(pos);
    return;
  }
  // On in reading order to the nearest visible control; past the last one, ask for more.
  while (true) {
    // With rows of 3, 0 and 2 controls, a right step from (0,2) passes the empty row and tries
    // (2,0), then (2,1) if that is hidden, and asks for more when both are.
    if (at.column + 1 < RowLength(mirel_Button, at.row)) {
      ++at.column;
    } else {
      Log::Debug("准备 切换到下一行, 第0个!={}", FocusPosText(pos));
      int r = at.row + 1;
      while (r < rows && RowLength(mirel_Button, r) == 0) ++r;
      if (r >= rows) {
        ExitAt(pos);
        AskForMore("X 移动到最后一个了, 没有可切换的对象了");
        // `pos` is read again after the message, so if the rows were replaced during it, the
        // control entered is the one focused now.
        EnterAt(pos);
        return;
      }
      at = {r, 0};
      if (BasePointerHandler* c = ControlAt(mirel_Button, at))
        Log::Debug("{}切换到下一行, 第0个!={}", c->GetNode().Name(), FocusPosText(at));
    }
    if (Visible(at)) break;
  }
  ExitAt(pos);
  pos = at;
  EnterAt(pos);
}

void Touch_Full::OnTouchY(int y) {
  if (!isInitSucceed || y == 0 || !ControlAt(mirel_Button, pos)) return;
  const int step = y > 0 ? 1 : -1;
  const int rows = static_cast<int>(mirel_Button.size());
  // An upward swipe has step 1 and goes to the row before; a downward one has step -1 and goes to
  // the row after.
  const int t = pos.row - step;

  auto moveTo = [this](FocusPos to) {
    ExitAt(pos);
    pos = to;
    EnterAt(pos);
  };
  // The selected (isOn) visible control of title row `row`.
  auto selectedIn = [this](int row) -> std::optional<FocusPos> {
    for (int c = 0; c < RowLength(mirel_Button, row); ++c) {
      const BasePointerHandler* control = ControlAt(mirel_Button, {row, c});
      if (control && control->isOn && Visible({row, c})) return FocusPos{row, c};
    }
    return std::nullopt;
  };

  if (contentLine > 0) {
    // Leaving the title downwards does not keep the column. With contentLine 2, a step down from
    // row 1 takes the first visible control in reading order from (2,0).
    if (step < 0 && t == contentLine) {
      Log::Debug("title changed content!>{}", rows);
      for (FocusPos at{contentLine, 0}; at.row < rows;) {
        if (Visible(at)) {
          moveTo(at);
          return;
        }
        // An empty row is passed here too, as column 1 is already beyond its length 0. If no
        // content control is visible, the focus stays and nothing more is asked for.
        if (++at.column >= RowLength(mirel_Button, at.row)) at = {at.row + 1, 0};
      }
      return;
    }
    // With contentLine 2 this holds for row 0 down to 1, row 1 up to 0 and row 2 up to 1. A title
    // row without a visible selected control falls through to the column rule below.
    const bool intoTitle = step < 0 ? t < contentLine : (t >= 0 && t <= contentLine - 1);
    if (intoTitle) {
      Log::Debug("{}", step < 0 ? "title go down!" : "content go title Up!");
      if (std::optional<FocusPos> selected = selectedIn(t)) {
        moveTo(*selected);
        return;
      }
    }
  }

  if (t >= rows) {
    AskForMore("Y 移动到最后一个了, 没有可切换的对象了");
    return;
  }
  if (t < 0) return;
  // Keep the column, clamped into the target row; a hidden control there gives the nearest
  // visible one of that row (before it, else after it); a row with none is passed over.
  int column = pos.column;
  for (int r = t; r >= 0 && r < rows; r -= step) {
    const int length = RowLength(mirel_Button, r);
    if (length == 0) continue;
    // The narrowed column carries on to later rows: from column 5, past a fully hidden row of 3,
    // the search in a following row of 8 starts at column 2. Empty rows do not narrow it.
    column = std::min(column, length - 1);
    for (int c = column; c >= 0; --c)
      if (Visible({r, c})) return moveTo({r, c});
    for (int c = column + 1; c < length; ++c)
      if (Visible({r, c})) return moveTo({r, c});
  }
  // Nothing visible that way: below is the end of the rows, above there is nothing to reach.
  if (step < 0) AskForMore("Y 移动到最后一个了, 没有可切换的对象了");
}

void Touch_Full::OnTouchClick() {
  if (!isInitSucceed || !IsActiveAndEnabled()) return;
  BasePointerHandler* control = ControlAt(mirel_Button, pos);
  if (!control) return;
  Log::Debug("点击事件触发!{}", control->GetNode().Name());
  control->OnPointerClick(Vec2{0, 0});
}

void Touch_Full::SetLastAndNextBtn(bool isLastActive, bool isNextActive) {
  if (isLastActive && isNextActive) return;
  Log::Debug("到头了，切换按钮状态!");
  // Only when next alone is active does the focus step right; with last alone, or neither, it
  // steps left. OnTouchX judges visibility at the time of this call, so the buttons must already
  // be shown or hidden.
  OnTouchX(isLastActive || !isNextActive ? -1 : +1);
}

// ---- taking rows ---------------------------------------------------------------------------------

void Touch_Full::Apply(const FullLayout& layout) {
  // Taken before the rows are replaced, because the same position may hold a different control
  // afterwards.
  BasePointerHandler* before = ControlAt(mirel_Button, pos);
  Weak<BasePointerHandler> left(before);
  mirel_Button = layout.rows;
  // Keeps the slice copied below within the rows: 5 title rows claimed for 3 rows become 3.
  contentLine = std::clamp(layout.contentLine, 0, static_cast<int>(mirel_Button.size()));
  mirel_Title.assign(mirel_Button.begin(), mirel_Button.begin() + contentLine);

  bool enter = true;
  switch (layout.focus) {
    case FullFocus::EnterPos:
      break;
    case FullFocus::EnterAt:
      pos = layout.at;
      break;
    case FullFocus::KeepOrReset:
      // The position is kept when it still holds a control (after asking for more, this is the
      // control the user stood on); otherwise the focus starts over at (0,0), not entered.
      if (!ControlAt(mirel_Button, pos)) {
        pos = {0, 0};
        enter = false;
      }
      break;
    case FullFocus::NotEntered:
      pos = layout.at;
      enter = false;
      break;
    case FullFocus::Keep:
      enter = false;
      break;
  }
  // A control that kept the highlight from before, and is not the one focused now, lets it go.
  if (BasePointerHandler* old = left.Get(); old && !old->IsDestroyed() && enter && old != ControlAt(mirel_Button, pos))
    old->OnPointerExit(old->GetNode().Position());
  if (enter) EnterAt(pos);
  isRefreshData = false;
  isInitSucceed = layout.initialised;
}

bool Touch_Full::Rebuild(const FocusLayout& layout, bool fromTop) {
  // Rows offered while the manager is hidden, in cursor mode or without a bus are not taken, and
  // the caller learns it from the result.
  if (!listening_) return false;
  // Must run before Apply, which clears `isRefreshData`. Rows that follow a request for more leave
  // the content where the user had scrolled it.
  if (fromTop && !isRefreshData) ScrollToTop();
  isInitSucceed = false;
  FullLayout rows;
  rows.rows = layout.rows;
  rows.contentLine = layout.titleRows;
  rows.focus = FullFocus::KeepOrReset;
  Apply(rows);
  if (callWaitAssetLoadSucceed) {
    // The action is moved out and the field emptied before the call, so it runs once and a new
    // selection stored during the call is not lost.
    std::function<void()> action = std::move(callWaitAssetLoadSucceed);
    callWaitAssetLoadSucceed = nullptr;
    action();
  }
  return true;
}

// A type picked elsewhere (the category list's show-all entry, the filter page's first line):
// after the next rebuild the focus goes to that type's button.
void Touch_Full::OnSelectMovieType(int index) {
  Log::Debug("点击类型索引>>{}", index);
  callWaitAssetLoadSucceed = [this, index] {
    // Index 2 gives (1,3). If the new rows have no control there, the focus stays where Apply left
    // it. A later selection replaces one still waiting.
    const FocusPos to{1, index + 1};
    if (!ControlAt(mirel_Button, to)) return;
    ExitAt(pos);
    pos = to;
    EnterAt(pos);
  };
}

void Touch_Full::OnSelectOtherTitleType(int index) {
  Log::Debug("点击类型索引>>{}", index);
  callWaitAssetLoadSucceed = [this, index] {
    // The same steps for row 0: index 2 gives (0,3). Both handlers share one pending action, so
    // the last message wins.
    const FocusPos to{0, index + 1};
    if (!ControlAt(mirel_Button, to)) return;
    ExitAt(pos);
    pos = to;
    EnterAt(pos);
  };
}

void Touch_Full::OnShowPanel(AssetType) {
  // Rows already in use keep their highlight and are not entered a second time.
  if (!isInitSucceed) EnterAt(pos);
  isInitSucceed = true;
}

void Touch_Full::SetLayout(const FocusLayout& layout) {
  FullLayout rows;
  rows.rows = layout.rows;
  rows.contentLine = layout.titleRows;
  rows.focus = FullFocus::EnterAt;
  rows.at = layout.start;
  orginPos = layout.origin;
  Apply(rows);
}

Touch_Full::FocusState Touch_Full::SaveState() const {
  // The values fill FocusState by position, so the order must match its members. A pending type
  // selection is not part of the state and outlives a restore.
  return {mirel_Button, mirel_Title, pos, orginPos, contentLine, columnCount, isInitSucceed, isRefreshData};
}

void Touch_Full::RestoreState(const FocusState& state) {
  // Has to come before the rows change, or the exit would go to a control of the restored rows and
  // the one left would stay lit.
  if (isInitSucceed) ExitAt(pos);
  mirel_Button = state.rows;
  mirel_Title = state.titles;
  pos = state.pos;
  orginPos = state.orginPos;
  contentLine = state.contentLine;
  columnCount = state.columnCount;
  isInitSucceed = state.isInitSucceed;
  isRefreshData = state.isRefreshData;
  if (isInitSucceed && IsActiveAndEnabled()) EnterAt(pos);
}

}  // namespace mirel
