/*
 * Turns the desk's controls and the visible song rows into a focus layout with its own jump rule.
 * Rows 0 to 3 keep their places even when a control is missing, because the jump table addresses
 * them by number and songs start at row 4. The rule looks in the fixed entries first and computes
 * a song position's entry only when none matches. Each rebuild makes a new layout, and with it a
 * new table.
 */
#include "ktv/RequestDeskFocus.h"

#include <memory>

#include "platform/log/Log.h"

namespace mirel {

namespace {

DirPos Go(PosDir dir, int row, int column) { return DirPos{dir, row, column}; }
DirPos Go(PosDir dir, FocusPos to) { return DirPos{dir, to.row, to.column}; }

}  // namespace

std::vector<PosHelper> ShipingdgPosHelpers(int rowCount, int viewIndex) {
  using enum PosDir;
  // The tab of view V sits one row below its index, as row 0 holds the two view-wide buttons: view
  // 1 gives (2,0).
  const FocusPos tab{viewIndex + 1, 0};
  const FocusPos down = rowCount > 4 ? FocusPos{4, 0} : tab;
  // Five rows means at least one song row. With only the four fixed rows the target is the
  // position itself, so the focus stays.
  auto right = [&](FocusPos from) { return rowCount >= 5 ? FocusPos{4, 0} : from; };
  return {
      {{0, 0}, {Go(Left, 0, 0), Go(Down, down)}},
      {{0, 1}, {Go(Right, 0, 1), Go(Down, down)}},
      {{1, 0}, {Go(Left, 1, 0), Go(Right, right({1, 0})), Go(Up, 1, 0)}},
      {{2, 0}, {Go(Left, 2, 0), Go(Right, right({2, 0}))}},
      {{3, 0}, {Go(Left, 3, 0), Go(Right, right({3, 0})), Go(Down, 3, 0)}},
  };
}

std::optional<PosHelper> ShipingdgSongPosHelper(FocusPos pos, int rowCount, int viewIndex) {
  using enum PosDir;
  // Only the first song row jumps up to row 0; from (6,0) just the way left to the tab is given
  // here.
  if (pos.row >= 4 && pos.column == 0) {
    PosHelper entry{pos, {Go(Left, viewIndex + 1, 0)}};
    if (pos.row == 4) entry.posAry.push_back(Go(Up, 0, 0));
    return entry;
  }
  if (pos.row == 4 && pos.column >= 1) {
    const FocusPos down = rowCount > 5 ? FocusPos{5, pos.column} : pos;
    return PosHelper{pos, {Go(Up, 0, 0), Go(Down, down)}};
  }
  return std::nullopt;
}

FocusLayout RequestDeskRules(int viewIndex) {
  FocusLayout layout;
  layout.keepColumn = true;
  layout.slideFromRow = 4;
  // The fixed entries are made for the rows of this build, on their first use.
  auto fixed = std::make_shared<std::optional<std::vector<PosHelper>>>();
  // The table sits behind a shared pointer, so copies of this rule use the same one. It keeps the
  // row count of its first use, while song entries take the current count on every call.
  layout.jumpRule = [fixed, viewIndex](const FocusRows& rows, FocusPos, FocusPos at) -> std::optional<PosHelper> {
    const int count = static_cast<int>(rows.size());
    if (!*fixed) *fixed = ShipingdgPosHelpers(count, viewIndex);
    if (const PosHelper* entry = FindPosHelper(**fixed, at)) return *entry;
    return ShipingdgSongPosHelper(at, count, viewIndex);
  };
  return layout;
}

FocusLayout RequestDeskFocus(const TouchMove& touch, const ShipindgControls& desk) {
  FocusLayout layout = RequestDeskRules(desk.viewIndex);
  // Leaves out missing controls, so without playAll the delAll button moves to column 0. The row
  // itself is still added when empty.
  auto rowOf = [](std::initializer_list<Ref<BasePointerHandler>> controls) {
    FocusRow row;
    for (const auto& c : controls)
      if (c) row.push_back(c);
    return row;
  };
  layout.rows.push_back(rowOf({desk.playAll, desk.delAll}));
  layout.rows.push_back(rowOf({desk.clickNum}));
  layout.rows.push_back(rowOf({desk.overNum}));
  layout.rows.push_back(rowOf({desk.likeNum}));
  for (size_t i = 0; i < 4; ++i)
    if (layout.rows[i].empty())
      Log::Error("request desk on {}: no control for row {}", touch.GetNode().Path(), i);

  const Node* songList = desk.songList ? desk.songList.Get() : touch.GetNode().FindChild("SongList");
  const Node* view = songList ? songList->Child(desk.viewIndex) : nullptr;
  if (view) {
    for (int i = 0; i < view->ChildCount(); ++i) {
      const Node* item = view->Child(i);
      // Hidden items and items without controls give no row, so a focus row number is not simply
      // the child index plus 4.
      if (!item->ActiveInHierarchy()) continue;
      FocusRow row = ControlsOf(*item, Inactive::Exclude);
      if (!row.empty()) layout.rows.push_back(std::move(row));
    }
  }

  layout.start = touch.isInitSucceed ? touch.pos : FocusPos{1, 0};
  layout.origin = touch.originPos;
  return layout;
}

void BuildRequestDeskFocus(TouchMove& touch, const ShipindgControls& desk) {
  touch.SetLayout(RequestDeskFocus(touch, desk));
}

}  // namespace mirel
