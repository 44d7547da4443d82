// The page builders of TouchMove: the recommendation page, the detail pages and the request desk.

#include <algorithm>
#include <optional>
#include <utility>

#include "focus/IContentLine.h"
#include "focus/TouchMove.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// The first IContentLine component decides. A child without one is never waited for, so an empty
// ordinary child cannot hold up the build.
bool IsWaitingLine(const Node& child) {
  for (int i = 0; i < child.ComponentCount(); ++i)
    if (auto* line = dynamic_cast<const IContentLine*>(child.Component(i))) return !line->ItemsMade();
  return false;
}

}  // namespace

// ---- recommendation page ----------------------------------------------------------------------

void TouchMove::OnAssetsLoadSucceed(AssetType mType) {
  Log::Debug("推荐界面 接收到类型>>{}", AssetTypeName(mType));
  TimerService* timers = Services().timers;
  if (!timers) {
    Log::Error("TouchMove on {}: no timer service, the recommendation page is not built", GetNode().Path());
    return;
  }
  // Two routines running at once would both append to mirel_Button, so the old one is stopped
  // first.
  build_.Stop();
  build_ = timers->Start(Owner(), BuildRecommendation(mType));
}

Routine TouchMove::BuildRecommendation(AssetType mType) {
  // The routine can give up the frame with the rows half built; until it ends, this flag makes the
  // handlers ignore steps and clicks.
  isInitSucceed = false;
  layoutGiven_ = false;
  tuiJianType = mType;
  // Has to run before the rows are cleared and before pos changes, because it finds the lit
  // control through both.
  ReleaseHighlight();
  mirel_Button.clear();
  if (mType == AssetType::KTV) pos = {1, 0};

  Node& page = GetNode();
  for (int index = 0; index < page.ChildCount(); ++index) {
    Node* child = page.Child(index);
    if (!child) continue;
    FocusRow controls;
    while (true) {
      FocusRow typeRow;
      if (child->Name() == "TuiJianWei") {
        // The order is changed before ControlsOf reads the child.
        if (Node* phone = child->FindChild("PhButton")) phone->SetAsFirstSibling();
      }
      controls = ControlsOf(*child, Inactive::Exclude);
      if (child->Name() == "TuiJianWei") {
        // TypeName gets a row of its own and is taken out before the controls are counted: 7
        // controls with it become a row of one and a block of 6, which is then cut by 3.
        auto typeName = std::find_if(controls.begin(), controls.end(), [](const Ref<BasePointerHandler>& c) {
          return c && c->GetNode().Name() == "TypeName";
        });
        if (typeName != controls.end()) {
          typeRow.push_back(*typeName);
          controls.erase(typeName);
        }
      }
      // Only a child that gave no control at all is waited for; one whose TypeName was found goes
      // on even when nothing else is there.
      if (controls.empty() && typeRow.empty() && IsWaitingLine(*child)) {
        co_await WaitSeconds(0.05f);
        Log::Debug("等待资源索引>{}", index);
        // The page can change during the wait, so the child is fetched again by its index. If it
        // is gone, the break leaves only the inner loop and the child adds no rows.
        child = page.Child(index);
        if (!child) break;
        continue;
      }
      if (!typeRow.empty()) mirel_Button.push_back(std::move(typeRow));
      break;
    }
    if (!child) continue;

    FocusRows rows;
    if (controls.size() == 6)
      rows = CutIntoRows(controls, child->Name() == "Type_tow" || child->Name() == "HotSingers" ? 6 : 3);
    else if (controls.size() == 8)
      rows = CutIntoRows(controls, 4);
    else
      rows = CutIntoRows(controls, 0);
    for (FocusRow& row : rows) mirel_Button.push_back(std::move(row));
  }

  // pos is the fallback origin. If a control in row 0 is on, the first such one replaces it: with
  // the third control on, originPos is (0,2), and on a page that is not karaoke a vertical move
  // onto (0,0) lands there.
  originPos = pos;
  EnterAt(pos);
  if (!mirel_Button.empty()) {
    const FocusRow& row0 = mirel_Button.front();
    for (size_t c = 0; c < row0.size(); ++c)
      if (row0[c] && row0[c]->isOn) {
        originPos = {0, static_cast<int>(c)};
        break;
      }
  }
  isInitSucceed = true;
}

// ---- detail pages -------------------------------------------------------------------------------

void TouchMove::OnAssetDetails(AssetType mType) {
  Log::Debug("某个资源详情>{}", AssetTypeName(mType));
  isAssetDetails = true;
  layoutGiven_ = false;
  Details_mType = mType;
  if (mType != AssetType::MOVIE && mType != AssetType::READ) return;
  LoadDetailsPanel(movieTitlePath, movieContentPath, true, false);
  // LoadDetailsPanel has already chosen a position; a reading page then goes on to the start of
  // its last row, (3,0) when there are 4 rows.
  if (mType == AssetType::READ && !mirel_Button.empty()) MoveTo({static_cast<int>(mirel_Button.size()) - 1, 0});
}

void TouchMove::LoadDetailsPanel(const std::string& titlePath, const std::string& contentPath, bool title1Line,
                                 bool includeInactive) {
  isInitSucceed = false;
  layoutGiven_ = false;
  ReleaseHighlight();
  mirel_Button.clear();
  const Inactive titleInactive = includeInactive ? Inactive::Include : Inactive::Exclude;

  if (Node* title = GetNode().FindChild(titlePath)) {
    if (title1Line) {
      FocusRow row = ControlsUnder(*title, titleInactive);
      // Children and areas without controls add no row, so row numbers here do not match child
      // indices.
      if (!row.empty()) mirel_Button.push_back(std::move(row));
    } else {
      for (int i = 0; i < title->ChildCount(); ++i) {
        FocusRow row = ControlsOf(*title->Child(i), titleInactive);
        if (!row.empty()) mirel_Button.push_back(std::move(row));
      }
    }
  } else {
    Log::Error("TouchMove on {}: no title child \"{}\"", GetNode().Path(), titlePath);
  }

  // Read between the two parts, the row count is the index of the first content row: after one
  // title row pos is (1,0).
  pos = {static_cast<int>(mirel_Button.size()), 0};

  if (Node* content = GetNode().FindChild(contentPath)) {
    for (int i = 0; i < content->ChildCount(); ++i) {
      FocusRow row = ControlsOf(*content->Child(i), Inactive::Exclude);
      if (!row.empty()) mirel_Button.push_back(std::move(row));
    }
  } else {
    Log::Error("TouchMove on {}: no content child \"{}\"", GetNode().Path(), contentPath);
  }

  Log::Debug("{}", FocusPosText(pos));
  // When no content row was added, pos is one past the last row and must not stay there.
  if (Contains(mirel_Button, pos))
    EnterAt(pos);
  else
    pos = {0, 0};
  isInitSucceed = true;
}

// ---- request desk -------------------------------------------------------------------------------

void TouchMove::Shipindg(const ShipindgControls& desk) {
  ReleaseHighlight();
  // The flag still describes the previous build here, so it is read before it is cleared. Later
  // builds keep the position the user had.
  if (!isInitSucceed) pos = {1, 0};
  isInitSucceed = false;
  layoutGiven_ = false;
  shipindgView = desk.viewIndex;
  mirel_Button.clear();

  auto rowOf = [](std::initializer_list<Ref<BasePointerHandler>> controls) {
    FocusRow row;
    for (const auto& c : controls)
      if (c) row.push_back(c);
    return row;
  };
  // These four rows are added even when empty, because their numbers are fixed: the song rows
  // start at 4, and OnTouchX tests for rows past 3 to switch the scroll.
  mirel_Button.push_back(rowOf({desk.playAll, desk.delAll}));
  mirel_Button.push_back(rowOf({desk.clickNum}));
  mirel_Button.push_back(rowOf({desk.overNum}));
  mirel_Button.push_back(rowOf({desk.likeNum}));
  for (size_t i = 0; i < 4; ++i)
    if (mirel_Button[i].empty())
      Log::Error("TouchMove on {}: the request desk gave no control for row {}", GetNode().Path(), i);

  Node* songList = desk.songList ? desk.songList.Get() : GetNode().FindChild("SongList");
  Node* view = songList ? songList->Child(desk.viewIndex) : nullptr;
  if (view) {
    for (int i = 0; i < view->ChildCount(); ++i) {
      Node* item = view->Child(i);
      // A hidden song row is left out entirely, so the rows after it move up by one.
      if (!item->ActiveInHierarchy()) continue;
      FocusRow row = ControlsOf(*item, Inactive::Exclude);
      if (!row.empty()) mirel_Button.push_back(std::move(row));
    }
  }

  EnterAt(pos);
  // The table depends on the row count and the view, so it is dropped here and GetPos makes a new
  // one at the next move.
  posHelper_Shipingdg.clear();
  isInitSucceed = true;
  isNewKTV_Shipingdg = true;
}

void TouchMove::OnShowPanel(AssetType mType) {
  Log::Debug("ShowPanel=={}", AssetTypeName(mType));
  // A shorter rebuild can leave pos past the end of the rows; such a position is not entered.
  if (Contains(mirel_Button, pos)) EnterAt(pos);
  isInitSucceed = true;
}

}  // namespace mirel
