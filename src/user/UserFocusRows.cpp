#include "user/UserFocusRows.h"

#include "core/StrPath.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// Title rows from `titlePath` (all its controls, hidden ones included, as one row), then the
// visible controls under `contentPath` cut into rows.
FullLayout TitleAndGrid(const Node& page, std::string_view titlePath, std::string_view contentPath, int columnCount) {
  FullLayout out;
  out.focus = FullFocus::KeepOrReset;
  if (const Node* title = page.FindChild(titlePath)) AppendRow(out.rows, ControlsUnder(*title, Inactive::Include));
  out.contentLine = out.rows.empty() ? 0 : 1;
  if (const Node* content = page.FindChild(contentPath))
    AppendRows(out.rows, CutIntoRows(ControlsUnder(*content, Inactive::Exclude), columnCount));
  return out;
}

void EnterAt(Touch_Full& touch, FocusPos at) {
  touch.OnPointerExit();
  touch.pos = at;
  touch.OnPointerEnter();
}

}  // namespace

FullLayout FullUserPanelRows(const Node& page) {
  FullLayout out;
  AppendRow(out.rows, ControlsOf(page, Inactive::Exclude));
  out.focus = FullFocus::EnterAt;
  return out;
}

FullLayout UserCollectRows(const Node& page, int columnCount) {
  Log::Debug("用户收藏!");
  return TitleAndGrid(page, StrPath::userCollectTitlePath, StrPath::userCollectContentPath, columnCount);
}

void BuildUserRecordFocus(Touch_Full& touch, const Node& page) {
  Log::Debug("用户历史记录!");
  touch.isRefreshData = false;
  const bool wasBuilt = touch.isInitSucceed;
  touch.isInitSucceed = false;
  FullLayout rows = TitleAndGrid(page, StrPath::userRecordTitlePath, StrPath::userRecordContentPath, touch.columnCount);
  // Row 0 is the title row even without tabs: the delete buttons join it, delete-all first.
  if (rows.contentLine == 0) rows.rows.insert(rows.rows.begin(), FocusRow{});
  rows.contentLine = 1;
  for (std::string_view path : {StrPath::userRecordDeletaAllPath, StrPath::userRecordDeletaActivePath})
    if (const Node* n = page.FindChild(path)) {
      FocusRow own = ControlsOf(*n, Inactive::Include);
      if (!own.empty()) rows.rows.front().push_back(own.front());
    }
  if (rows.rows.front().empty()) {
    rows.rows.erase(rows.rows.begin());
    rows.contentLine = 0;
  }
  touch.Apply(rows);
  if (!wasBuilt) {
    touch.ScrollToTop();
    EnterAt(touch, {0, 0});
  }
}

void RepairUserRecordFocus(Touch_Full& touch, const Node& page, bool isDelAll) {
  Log::Debug("是否删除{}全部记录!", isDelAll);
  touch.orginPos = touch.pos;
  BuildUserRecordFocus(touch, page);
  const FocusRows& rows = touch.mirel_Button;
  if (isDelAll) {
    // From the delete-all control to the delete-mode control, the last two of row 0.
    const int length = RowLength(rows, 0);
    if (length < 2) return;
    touch.pos = {0, length - 2};
    EnterAt(touch, {0, length - 1});
    return;
  }
  FocusPos at = touch.orginPos;
  if (!ControlAt(rows, at)) {
    if (at.row == 0) return;
    // Back one place at a time in reading order, to the record before the one deleted; the
    // search ends with the first place tried in row 0.
    while (true) {
      if (at.column > 0) {
        --at.column;
      } else {
        --at.row;
        at.column = RowLength(rows, at.row) - 1;
      }
      if (ControlAt(rows, at)) break;
      if (at.row <= 0) return;
    }
  }
  EnterAt(touch, at);
}

}  // namespace mirel
