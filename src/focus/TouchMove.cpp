/*
 * Turns touchpad steps from the bus into moves of one highlight over rows of controls. A step
 * takes its target from the jump entry for the focused position or else from the grid rules, and
 * is carried out as exit, new `pos`, enter. Steps and taps are dropped until SetLayout, a restored
 * state or a ShowPanel message sets `isInitSucceed`. Code that swaps the rows exits the focused
 * control first, since `pos` only has meaning together with its rows.
 */
#include "focus/TouchMove.h"

#include <algorithm>

#include "core/MsgKey.h"
#include "focus/FocusLayout.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"

namespace mirel {

void TouchMove::Awake() {
  if (!scrollContent) scrollContent = &GetNode();
}

void TouchMove::OnEnable() {
  if (IsFocusMode()) Listen();
  // `exitPos` has row -1 until the manager has been hidden once, so the first showing enters
  // nothing here.
  if (exitPos.row >= 0) EnterAt(exitPos);
}

void TouchMove::OnDisable() {
  exitPos = pos;
  StopListening();
}

void TouchMove::Listen() {
  EventBus* bus = ListenToTouchpad(*this);
  if (!bus) return;
  MsgKey::Listen(*bus, MsgKey::ShowPanel, this, [this](AssetType t) { OnShowPanel(t); });
}

void TouchMove::Update(float) {
  if (!IsFocusMode() || !isInitSucceed || !isSlideRect) return;
  KeepInView(ControlAt(mirel_Button, pos), pos, scrollContent.Get(), {minY, maxY}, tweenerPos, tweenerDown);
}

// ---- focus ---------------------------------------------------------------------------------------

void TouchMove::EnterAt(FocusPos at) { EnterControl(mirel_Button, at); }

void TouchMove::ExitAt(FocusPos at) { ExitControl(mirel_Button, at); }

// A rebuild drops the old rows; the control they had focused must lose its highlight first, or
// it stays lit beside the new one.
void TouchMove::ReleaseHighlight() {
  if (!mirel_Button.empty()) ExitAt(pos);
}

void TouchMove::OnPointerEnter() { EnterAt(pos); }

void TouchMove::OnPointerExit() { ExitAt(pos); }

void TouchMove::MoveTo(FocusPos to) {
  ExitAt(pos);
  pos = to;
  EnterAt(pos);
}

std::optional<FocusPos> TouchMove::Settle(FocusPos to) const {
  // In a row of 3 controls, (4,7) becomes (4,2). The empty case has to return first, because
  // std::clamp is undefined when its upper bound, here -1, is below the lower one.
  const int length = RowLength(mirel_Button, to.row);
  if (length == 0) return std::nullopt;
  to.column = std::clamp(to.column, 0, length - 1);
  return to;
}

// ---- jump tables ---------------------------------------------------------------------------------

std::optional<PosHelper> TouchMove::GetPos(FocusPos at) {
  if (!layoutGiven_) return std::nullopt;
  if (const PosHelper* entry = FindPosHelper(rules_.jumps, at)) return *entry;
  if (rules_.jumpRule) return rules_.jumpRule(mirel_Button, pos, at);
  return std::nullopt;
}

// ---- layouts handed over -------------------------------------------------------------------------

void TouchMove::SetLayout(const FocusLayout& layout) {
  // The exit needs the old rows: after the next line `pos` would be looked up in the new ones.
  if (isInitSucceed) ExitAt(pos);
  mirel_Button = layout.rows;
  rules_ = layout;
  rules_.rows.clear();
  layoutGiven_ = true;
  pos = layout.start;
  originPos = layout.origin;
  isInitSucceed = true;
  if (IsActiveAndEnabled()) EnterAt(pos);
}

void TouchMove::ClearRows() {
  ReleaseHighlight();
  mirel_Button.clear();
  isInitSucceed = false;
}

TouchMove::FocusState TouchMove::SaveState() const {
  return {mirel_Button, pos, originPos, isInitSucceed, isSlideRect, layoutGiven_, rules_};
}

void TouchMove::RestoreState(const FocusState& state) {
  if (isInitSucceed) ExitAt(pos);
  mirel_Button = state.rows;
  pos = state.pos;
  originPos = state.originPos;
  isInitSucceed = state.isInitSucceed;
  isSlideRect = state.isSlideRect;
  layoutGiven_ = state.layoutGiven;
  rules_ = state.rules;
  if (isInitSucceed && IsActiveAndEnabled()) EnterAt(pos);
}

void TouchMove::OnShowPanel(AssetType mType) {
  Log::Debug("ShowPanel=={}", AssetTypeName(mType));
  if (Contains(mirel_Button, pos)) EnterAt(pos);
  isInitSucceed = true;
}

// ---- moves ---------------------------------------------------------------------------------------

void TouchMove::OnTouchY(int y) {
  if (!isInitSucceed || y == 0) return;
  const int step = y > 0 ? 1 : -1;
  const int r = pos.row;
  const int t = r - step;
  // Checked before the jump table, so an entry is not even asked for an upward step on row 0 or a
  // downward one on the last row.
  if (t < 0 || t >= static_cast<int>(mirel_Button.size())) return;  // no wrap

  FocusPos next{t, 0};
  // An entry for this position rules out keeping the column even when it lists nothing for the
  // direction; the step then lands on column 0. Without an entry, row 4 to row 3 keeps the column,
  // while row 3 to row 2 goes to column 0 unless keepColumn is set.
  if (std::optional<PosHelper> entry = GetPos(pos)) {
    const DirPos rule = entry->GetDirPos(step > 0 ? PosDir::Up : PosDir::Down);
    if (rule.dir != PosDir::None) next = rule.Target();
  } else if (rules_.keepColumn || (r > 2 && t > 2)) {
    next = {t, pos.column};
  }
  if (rules_.originOnZero && next == FocusPos{0, 0}) next = originPos;

  std::optional<FocusPos> target = Settle(next);
  if (!target) return;
  MoveTo(*target);
}

void TouchMove::OnTouchX(int x) {
  if (!isInitSucceed || x == 0) return;
  const int step = x > 0 ? 1 : -1;
  if (std::optional<PosHelper> entry = GetPos(pos)) {
    const DirPos rule = entry->GetDirPos(step > 0 ? PosDir::Right : PosDir::Left);
    if (rule.dir != PosDir::None) {
      std::optional<FocusPos> target = Settle(rule.Target());
      // A rule with an unusable target ends the step; the reading-order move is not tried instead.
      if (!target) return;
      MoveTo(*target);
      // With slideFromRow 1, a sideways jump to row 0 stops the scrolling in Update, and one to
      // row 1 or below allows it again.
      if (rules_.slideFromRow >= 0) isSlideRect = pos.row >= rules_.slideFromRow;
      return;
    }
  }
  OnChangedBox_X(step);
}

void TouchMove::OnChangedBox_X(int x) {
  if (!Contains(mirel_Button, pos) || x == 0) return;
  const int r = pos.row;
  const int c = pos.column;
  const int length = RowLength(mirel_Button, r);

  if (x < 0 && c == 0) {
    if (r == 0 || RowLength(mirel_Button, r - 1) == 0) return;
    Log::Debug("换行!");
    MoveTo({r - 1, RowLength(mirel_Button, r - 1) - 1});
    return;
  }
  // The control is left before the target is known, so each path below has to enter one again, the
  // dead end included.
  ExitAt(pos);
  const int next = c + (x > 0 ? 1 : -1);
  if (next >= 0 && next < length) {
    pos = {r, next};
    EnterAt(pos);
    return;
  }
  Log::Debug("切换到下一行, 第0个!");
  if (r == static_cast<int>(mirel_Button.size()) - 1 || RowLength(mirel_Button, r + 1) == 0) {
    Log::Debug("移动到最后一个了, 没有可切换的对象了");
    EnterAt(pos);
    return;
  }
  pos = {r + 1, 0};
  EnterAt(pos);
}

void TouchMove::OnTouchClick() {
  if (!isInitSucceed || !IsActiveAndEnabled()) return;
  if (BasePointerHandler* control = ControlAt(mirel_Button, pos)) control->OnPointerClick(Vec2{0, 0});
}

}  // namespace mirel
