// The page builders of Touch_Full: each runs one of the row builders of FullBuilders.h on the
// page's root and takes the rows.

#include <algorithm>

#include "core/StrPath.h"
#include "focus/Touch_Full.h"
#include "focus/TouchMove.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

std::string Path(std::string_view path) { return std::string(path); }

}  // namespace

// ---- the generic build and the keys that run it --------------------------------------------------

void Touch_Full::LoadDetailsPanel(const std::string& titlePath, const std::string& contentPath, bool title1Line) {
  // Cleared before the rows are taken: while the flag is false, OnShowPanel enters the control at
  // `pos` itself, and while it is true it leaves the focus alone.
  isInitSucceed = false;
  Apply(FullGenericRows(PageRoot(), titlePath, contentPath, title1Line ? TitleRows::OneRow : TitleRows::PerChild,
                        columnCount));
  // The action is moved out and the member emptied before the call, so it runs for one build only.
  // Clearing after the call would wipe an action that the running one had just set for the next
  // build.
  if (callWaitAssetLoadSucceed) {
    std::function<void()> action = std::move(callWaitAssetLoadSucceed);
    callWaitAssetLoadSucceed = nullptr;
    action();
  }
}

void Touch_Full::OnAssetsLoad(const char* what, bool logRefresh) {
  if (logRefresh)
    Log::Debug("{}{}", what, isRefreshData);
  else
    Log::Debug("{}", what);
  // When the page was asked for more, the list keeps its scroll offset, so the user stays near the
  // place where the longer list continues.
  if (!isRefreshData) ScrollToTop();
  LoadDetailsPanel("", "", false);
}

void Touch_Full::OnAssetDetails(AssetType mType) {
  Log::Debug("某个资源详情>{}", AssetTypeName(mType));
  LoadDetailsPanel(Path(StrPath::movieTitlePath), Path(StrPath::movieContentPath), true);
}

void Touch_Full::OnUserCollect() {
  Log::Debug("用户收藏!");
  TimerService* timers = Services().timers;
  auto build = [this] {
    LoadDetailsPanel(Path(StrPath::userCollectTitlePath), Path(StrPath::userCollectContentPath), true);
  };
  // Without a timer service there is no next frame to wait for, so the rows are built at once.
  // Otherwise a build still waiting is cancelled first, and two announcements in one frame lead to
  // one build.
  if (!timers) return build();
  collect_.Cancel();
  collect_ = timers->NextFrame(Owner(), build);
}

// A type picked elsewhere (the category list's show-all entry, the filter page's first line):
// after the next generic build the focus goes to that type's button.
void Touch_Full::OnSelectMovieType(int index) {
  Log::Debug("点击类型索引>>{}", index);
  // Nothing moves yet: the choice waits in `callWaitAssetLoadSucceed`, which LoadDetailsPanel or
  // OnUserRecord runs after taking new rows. A second choice before that build replaces the first.
  callWaitAssetLoadSucceed = [this, index] {
    // The buttons are in row 1, shifted by one column: index 2 gives (1,3), and index -1 gives
    // (1,0). If the new rows have no control there, the focus stays where the build put it.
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
    // Same shift as in OnSelectMovieType but in row 0, so index 2 gives (0,3).
    const FocusPos to{0, index + 1};
    if (!ControlAt(mirel_Button, to)) return;
    ExitAt(pos);
    pos = to;
    EnterAt(pos);
  };
}

void Touch_Full::OnShowPanel(AssetType) {
  // A build that ran first has already entered its control, so entering again is skipped. The
  // asset type plays no part.
  if (!isInitSucceed) EnterAt(pos);
  isInitSucceed = true;
}

// ---- history -------------------------------------------------------------------------------------

void Touch_Full::OnUserRecord() {
  Log::Debug("用户历史记录!");
  isRefreshData = false;
  // Read before the flag is cleared, because the end of the method must tell the first build of a
  // showing from a rebuild while the page is open.
  const bool wasBuilt = isInitSucceed;
  isInitSucceed = false;
  Node& page = PageRoot();
  FullLayout rows =
      FullGenericRows(page, StrPath::userRecordTitlePath, StrPath::userRecordContentPath, TitleRows::OneRow, columnCount);
  // Row 0 is the title row even without tabs: the delete buttons join it, delete-all first.
  if (rows.contentLine == 0) rows.rows.insert(rows.rows.begin(), FocusRow{});
  rows.contentLine = 1;
  for (std::string_view path : {StrPath::userRecordDeletaAllPath, StrPath::userRecordDeletaActivePath})
    if (const Node* n = page.FindChild(path)) {
      // Inactive controls are included, so a hidden delete button still holds its place in row 0.
      // OnDeleteRecord relies on this when it counts back from the end of the row.
      FocusRow own = ControlsOf(*n, Inactive::Include);
      if (!own.empty()) rows.rows.front().push_back(own.front());
    }
  // With no tabs and no delete buttons the inserted row is still empty. It is taken out again and
  // the title count returns to 0, so the first records are not treated as titles.
  if (rows.rows.front().empty()) {
    rows.rows.erase(rows.rows.begin());
    rows.contentLine = 0;
  }
  Apply(rows);
  // The first build of a showing starts from the top at (0,0), whatever position Apply chose. A
  // rebuild keeps Apply's choice.
  if (!wasBuilt) {
    ScrollToTop();
    ExitAt(pos);
    pos = {0, 0};
    EnterAt(pos);
  }
  if (callWaitAssetLoadSucceed) {
    std::function<void()> action = std::move(callWaitAssetLoadSucceed);
    callWaitAssetLoadSucceed = nullptr;
    action();
  }
}

void Touch_Full::OnDeleteRecord(bool isDelAll) {
  Log::Debug("是否删除{}全部记录!", isDelAll);
  // Saved before the rebuild, since OnUserRecord may move `pos`; the search below starts from the
  // place the user deleted at.
  orginPos = pos;
  OnUserRecord();
  if (isDelAll) {
    // From the delete-all control to the delete-mode control, the last two of row 0.
    const int length = RowLength(mirel_Button, 0);
    if (length < 2) return;
    // With four controls in row 0, the focus leaves (0,2) and enters (0,3).
    pos = {0, length - 2};
    ExitAt(pos);
    pos = {0, length - 1};
    EnterAt(pos);
    return;
  }
  FocusPos at = orginPos;
  if (!ControlAt(mirel_Button, at)) {
    if (at.row == 0) return;
    // Back one place at a time in reading order, to the record before the one deleted; the
    // search ends with the first place tried in row 0.
    while (true) {
      // Example: if the record at (2,0) was the last one and is now gone, column 0 cannot step
      // left, so the search goes to row 1 and its last column, (1,4) when that row holds five.
      if (at.column > 0) {
        --at.column;
      } else {
        --at.row;
        at.column = RowLength(mirel_Button, at.row) - 1;
      }
      if (ControlAt(mirel_Button, at)) break;
      if (at.row <= 0) return;
    }
  }
  // `pos` is where the rebuild left the focus, so that control is exited before the one found is
  // entered.
  ExitAt(pos);
  EnterAt(at);
  pos = at;
}

// ---- the other pages -----------------------------------------------------------------------------

void Touch_Full::GetKTVRecord() { Apply(FullKTVRecordRows(PageRoot(), columnCount)); }

void Touch_Full::LoadUserPanel() {
  if (!IsFocusMode()) return;
  FullLayout rows = FullUserPanelRows(PageRoot());
  // Every control is exited first, so none keeps a focused state from earlier when Apply enters
  // its own choice.
  for (const auto& row : rows.rows)
    for (const auto& control : row)
      if (control) control->OnPointerExit(control->GetNode().Position());
  Apply(rows);
}

void Touch_Full::LoadContentPanel_App() {
  if (IsFocusMode()) Apply(FullAppContentRows(PageRoot()));
}

void Touch_Full::LoadContentPanel_App_EnLargelmage() {
  if (IsFocusMode()) Apply(FullAppEnlargeRows(PageRoot()));
}

void Touch_Full::LoadSpeciaContenPanel() {
  if (!IsFocusMode()) return;
  // Later calls keep the rows and `pos` of the first build and only enter the focus again, so the
  // user returns to the entry last focused.
  if (specialEntryBuilt_) {
    EnterAt(pos);
    isInitSucceed = true;
    return;
  }
  specialEntryBuilt_ = true;
  Apply(FullSpecialEntryRows(PageRoot()));
}

void Touch_Full::LoadSpeciaContenDetails() {
  if (IsFocusMode()) Apply(FullSpecialDetailsRows(PageRoot()));
}

void Touch_Full::LoadAssetDetails_TVlistPanel_Name() { LoadAssetDetails_ReadListPanel(); }

void Touch_Full::LoadAssetDetails_ReadListPanel() {
  if (IsFocusMode()) Apply(FullReadListRows(PageRoot(), columnCount));
}

void Touch_Full::LoadAssetDetails_TVListPanel_Index() {
  if (IsFocusMode()) Apply(FullTVListIndexRows(PageRoot()));
}

void Touch_Full::LoadAssetDetails_Score() { Apply(FullScoreRows(PageRoot())); }

void Touch_Full::LoadReadSection() {
  if (IsFocusMode()) Apply(FullReadSectionRows(PageRoot(), columnCount));
}

void Touch_Full::Search_InputPanel() {
  FullLayout rows = FullSearchInputRows(PageRoot(), columnCount);
  orginPos = rows.at;
  Apply(rows);
}

void Touch_Full::Search_SamePanel() { Apply(FullSearchSameRows(PageRoot(), columnCount)); }

void Touch_Full::Search_Content() { Apply(FullSearchContentRows(PageRoot(), columnCount)); }

void Touch_Full::SeachKTV_Content() { Apply(FullSearchKTVRows(PageRoot(), columnCount)); }

void Touch_Full::OnSingerContents() { Apply(FullSingerRows(PageRoot(), columnCount)); }

void Touch_Full::OnReadRecommend() {
  FullLayout rows = FullReadRecommendRows(PageRoot());
  Apply(rows);
  // Copied after Apply, so it holds the position the focus really ended on.
  orginPos = pos;
}

void Touch_Full::Shipindg(const ShipindgControls& desk) {
  // Until a build has succeeded, the focus is set to row 1, which is `clickNum` when every desk
  // control is present.
  if (!isInitSucceed) pos = {1, 0};
  FullLayout rows;
  auto rowOf = [](std::initializer_list<Ref<BasePointerHandler>> controls) {
    FocusRow row;
    for (const auto& c : controls)
      if (c) row.push_back(c);
    return row;
  };
  rows.rows = {rowOf({desk.playAll, desk.delAll}), rowOf({desk.clickNum}), rowOf({desk.overNum}), rowOf({desk.likeNum})};
  // Null controls were dropped by `rowOf`, and a row left empty is removed here, so the rows below
  // move up. With all four rows the songs start at row 4; without `likeNum` they start at row 3.
  rows.rows.erase(std::remove_if(rows.rows.begin(), rows.rows.end(), [](const FocusRow& r) { return r.empty(); }),
                  rows.rows.end());
  const Node* songs = desk.songList ? desk.songList.Get() : PageRoot().FindChild("SongList");
  if (songs)
    for (FocusRow& row : CutIntoRows(ControlsUnder(*songs, Inactive::Exclude), columnCount))
      rows.rows.push_back(std::move(row));
  Apply(rows);
}

}  // namespace mirel
