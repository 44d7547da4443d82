/*
 * Moves one focus position through several areas of controls. A touch handler works out the target
 * from the current area's rows, then follows a fixed order: exit the old control, change the area
 * or `pos`, enter the new one. The order matters because exit and enter both find their control
 * through `touchFull_Index` and `pos`, so changing these first would send the exit to the wrong
 * control. Vertical moves try the title rule before the general one, and Update scrolls the
 * current area after the focus.
 */
#include "focus/SearchFocusMgr.h"

#include <algorithm>

#include "core/MsgKey.h"
#include "focus/FocusScroll.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenService.h"

namespace mirel {

FocusRows SearchInputRows(const Node& page, int columnCount) {
  FocusRows rows;
  for (int i = 0; i < page.ChildCount(); ++i) {
    const Node* child = page.Child(i);
    FocusRow controls = ControlsOf(*child, Inactive::Exclude);
    if (controls.empty()) continue;
    if (columnCount > 0 && static_cast<int>(controls.size()) > columnCount) {
      for (FocusRow& row : CutIntoRows(controls, columnCount)) rows.push_back(std::move(row));
    } else {
      rows.push_back(std::move(controls));
    }
  }
  return rows;
}

FocusRows SearchCutRows(const Node& page, int columnCount) {
  return CutIntoRows(ControlsUnder(page, Inactive::Exclude), columnCount);
}

SearchFocusArea* SearchFocusMgr::Current() {
  if (touchFull_Index < 0 || touchFull_Index >= static_cast<int>(fullAry.size())) return nullptr;
  return &fullAry[static_cast<size_t>(touchFull_Index)];
}

BasePointerHandler* SearchFocusMgr::Focused() const {
  if (touchFull_Index < 0 || touchFull_Index >= static_cast<int>(fullAry.size())) return nullptr;
  return ControlAt(fullAry[static_cast<size_t>(touchFull_Index)].rows, pos);
}

void SearchFocusMgr::EnterFocused() {
  if (BasePointerHandler* c = Focused()) c->OnPointerEnter(c->GetNode().Position());
}

void SearchFocusMgr::ExitFocused() {
  if (BasePointerHandler* c = Focused()) c->OnPointerExit(c->GetNode().Position());
}

void SearchFocusMgr::SetRows(int index, FocusRows rows) {
  if (index < 0 || index >= static_cast<int>(fullAry.size())) return;
  const bool current = index == touchFull_Index;
  // Must come before the rows are replaced, as the old control cannot be found through them
  // afterwards.
  if (current) ExitFocused();
  fullAry[static_cast<size_t>(index)].rows = std::move(rows);
  if (!current) return;
  const FocusRows& r = fullAry[static_cast<size_t>(index)].rows;
  if (r.empty()) {
    pos = {0, 0};
    return;
  }
  // The row is clamped first because the column limit depends on it: (3,5) in two new rows of four
  // becomes (1,3).
  pos.row = std::clamp(pos.row, 0, static_cast<int>(r.size()) - 1);
  pos.column = std::clamp(pos.column, 0, RowLength(r, pos.row) - 1);
  // While inactive only the position is corrected; OnEnable enters the control later.
  if (IsActiveAndEnabled()) EnterFocused();
}

// Goes to the nearest area with rows from `from` in `direction`; false (logged) when none.
bool SearchFocusMgr::GoToArea(int from, int direction, bool fromFirstRow) {
  for (int i = from + direction; i >= 0 && i < static_cast<int>(fullAry.size()); i += direction) {
    const FocusRows& rows = fullAry[static_cast<size_t>(i)].rows;
    if (rows.empty()) continue;
    // Leaves the old control while index and position still point to it; on true the caller enters
    // the new one.
    ExitFocused();
    SetIndex(i);
    pos = {0, 0};
    // From row 0 leftwards into the input area: the last control of its row 1.
    if (direction < 0 && fromFirstRow && i == 0 && rows.size() > 1) pos = {1, RowLength(rows, 1) - 1};
    if (BasePointerHandler* c = Focused()) Log::Debug("{}", c->GetNode().Name());
    return true;
  }
  Log::Debug("这一行没有数据!");
  return false;
}

void SearchFocusMgr::OnTouchX(int x) {
  SearchFocusArea* area = Current();
  if (!area || area->rows.empty()) return;
  const FocusRows& rows = area->rows;
  const int r = pos.row, c = pos.column;
  const int last = static_cast<int>(fullAry.size()) - 1;
  if (x < 0 && c == 0) {
    if (touchFull_Index == 0) {
      if (r > 0) {
        Log::Debug("换行!{}", x);
        ExitFocused();
        pos = {r - 1, RowLength(rows, r - 1) - 1};
        EnterFocused();
      }
      return;
    }
    if (r > 0) {
      Log::Debug("换行!{}", x);
    } else {
      Log::Debug("左移动!>{}", FocusPosText(pos));
    }
    if (GoToArea(touchFull_Index, -1, r == 0)) EnterFocused();
    return;
  }
  if (c + x >= 0 && c + x < RowLength(rows, r)) {
    ExitFocused();
    pos.column = c + x;
    EnterFocused();
    return;
  }
  // A left step that would overshoot the row's start, such as -2 from column 1, is dropped here,
  // so the code below handles right moves alone.
  if (x < 0) return;
  Log::Debug("切换到下一行, 第0个!");
  if (touchFull_Index == last) {
    if (r >= static_cast<int>(rows.size()) - 1) {
      Log::Debug("X 移动到最后一个了, 没有可切换的对象了");
      return;
    }
    ExitFocused();
    pos = {r + 1, 0};
    EnterFocused();
    return;
  }
  if (GoToArea(touchFull_Index, +1, false)) EnterFocused();
}

// Returns true when the move is dealt with, so OnTouchY stops there; false hands it to the general
// rule.
bool SearchFocusMgr::VerticalTitleRule(int y) {
  if (touchFull_Index != ResultIndex() || contentLine <= 0) return false;
  const FocusRows& rows = Current()->rows;
  const int t = pos.row;
  if (y < 0 && t == contentLine - 1) {
    Log::Debug("title changed content!>{}", rows.size());
    if (static_cast<int>(rows.size()) <= contentLine) return true;
    ExitFocused();
    pos = {contentLine, 0};
    EnterFocused();
    return true;
  }
  // Up is positive while rows count downwards, hence the minus. Without a selected control in the
  // target row the result is false and the general rule clamps the column.
  const int target = t - y;
  if (target >= 0 && target < contentLine && target < static_cast<int>(rows.size())) {
    const FocusRow& row = rows[static_cast<size_t>(target)];
    for (size_t k = 0; k < row.size(); ++k) {
      if (row[k] && row[k]->isOn) {
        ExitFocused();
        pos = {target, static_cast<int>(k)};
        EnterFocused();
        return true;
      }
    }
  }
  return false;
}

void SearchFocusMgr::OnTouchY(int y) {
  SearchFocusArea* area = Current();
  if (!area || area->rows.empty()) return;
  if (VerticalTitleRule(y)) return;
  const FocusRows& rows = area->rows;
  // `r` walks over hidden controls while `pos` stays put, so running out of rows leaves the focus
  // untouched. The column is clamped from pos.column on each pass, so a short hidden row does not
  // narrow it: column 7 passes a hidden row of four and is still 7 in a row of ten.
  int r = pos.row;
  for (;;) {
    const int target = r - y;
    if (target >= static_cast<int>(rows.size())) {
      Log::Debug("Y 移动到最后一个了, 没有可切换的对象了");
      if (touchFull_Index == ResultIndex() && HasScene() && Services().bus) MsgKey::Send(*Services().bus, MsgKey::RefreshData);
      return;
    }
    if (target < 0) return;
    const FocusPos to{target, std::min(pos.column, RowLength(rows, target) - 1)};
    BasePointerHandler* control = ControlAt(rows, to);
    if (control && !control->GetNode().ActiveInHierarchy()) {
      r = target;  // hidden: the same move again from there
      continue;
    }
    ExitFocused();
    pos = to;
    EnterFocused();
    return;
  }
}

void SearchFocusMgr::OnTouchClick() {
  Log::Debug("点击事件触发!");
  if (BasePointerHandler* c = Focused()) c->OnPointerClick({0, 0});
}

void SearchFocusMgr::OnEnable() {
  if (!IsFocusMode() || !HasScene() || !ListenToTouchpad(*this)) return;
  listening_ = true;
  Listen();
  // Comes before EnterFocused, so an override can still settle the area and position.
  OnShown();
  EnterFocused();
}

void SearchFocusMgr::OnDisable() {
  if (listening_ && HasScene()) StopListening();
  listening_ = false;
  // Runs even when OnEnable returned early without calling OnShown, so an override cannot count on
  // the two being paired.
  OnHidden();
}

void SearchFocusMgr::Update(float) {
  if (!IsFocusMode() || !isInitInput || !HasScene()) return;
  SearchFocusArea* area = Current();
  if (!area) return;
  KeepInView(Focused(), pos, area->scrollContent.Get(), {area->minY, area->maxY}, tweenerPos, tweenerDown);
}

}  // namespace mirel
