#pragma once
// The panel focus manager of the list pages: category contents, hot and topic pages, the
// episode and chapter pickers and the score dialog of the detail pages, the karaoke search
// results and singer page, the app detail page and the user centre pages. Like TouchMove it
// keeps the page's controls as rows (`mirel_Button`) and, in focus mode, moves `pos` on TouchX /
// TouchY and clicks the focused control on TouchClick; but
//   - the first `contentLine` rows may be title rows (tabs, filters; also in `mirel_Title`):
//     down from the last title row lands on the first content control, and moving up or down
//     into a title row lands on its selected control (`isOn`) when it has one;
//   - hidden controls (not active in the hierarchy, or destroyed) are skipped: a move goes on
//     past them in its direction, and when nothing visible is left that way the focus stays;
//   - a move past the last row or the last control asks the page for more (`RefreshData` on
//     the bus, `isRefreshData` set) and the focus stays; the next build keeps `pos`.
// Vertical moves keep the column (clamped to the target row); horizontal moves follow reading
// order. Moves beyond the first row or column do nothing.
//
// The rows come from a builder (FullBuilders.h) run on the page's root (`pageRoot`, the
// manager's own node when not set): either the page calls a builder operation below, or a bus key
// the manager listens to runs one, or the page builds its rows itself and hands them over with
// Apply / SetLayout. A dialog takes the focus with a FocusScope.
//
// Life cycle: each time it is shown in focus mode it listens to TouchX, TouchY, TouchClick,
// AssetsLoad_MOVIE/_Read/_KTV/_App, AssetsLoadSucceed, ShowPanel, Special, HotMovie,
// UserRecord, DeleteRecord, UserCollect, SelectMovieType, SelectOtherTitleType and
// SingerContents; hiding removes them and clears `isInitSucceed` and `isRefreshData`. The focus
// shows again with the page's next build or ShowPanel.

#include <functional>
#include <string>

#include "core/AssetType.h"
#include "focus/FocusLayout.h"
#include "focus/FocusPos.h"
#include "focus/FocusRows.h"
#include "focus/FocusScroll.h"
#include "focus/FullBuilders.h"
#include "focus/TouchBase.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/time/TimerService.h"
#include "platform/tween/Tween.h"

namespace mirel {

struct ShipindgControls;

class Touch_Full : public TouchBase {
  MIREL_BEHAVIOUR(Touch_Full)
 public:
  FocusRows mirel_Button;
  FocusRows mirel_Title;
  bool isInitSucceed = false;
  FocusPos pos{0, 0};
  FocusPos orginPos{0, 0};
  int columnCount = 5;
  NodeRef scrollContent;  // scrolling is off while it is unset
  float minY = 270;
  float maxY = 500;
  float slideSpeed = 2;  // not read
  bool isRefreshData = false;
  Tween tweenerDown;
  FocusPos tweenerPos{-1, -1};
  int contentLine = 0;
  std::function<void()> callWaitAssetLoadSucceed;

  // The page the builders read (its child paths); the manager's own node when not set.
  NodeRef pageRoot;

  static void DeclareFields(Fields<Touch_Full> f) {
    f.Field("columnCount", &Touch_Full::columnCount)
        .Field("scrollContent", &Touch_Full::scrollContent)
        .Field("minY", &Touch_Full::minY)
        .Field("maxY", &Touch_Full::maxY)
        .Field("slideSpeed", &Touch_Full::slideSpeed)
        .Field("pageRoot", &Touch_Full::pageRoot);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

  // ---- moves ---------------------------------------------------------------------------------
  void OnTouchX(int x);  // +1 right, -1 left
  void OnTouchY(int y);  // +1 swipe up (previous row), -1 swipe down
  void OnTouchClick();
  void OnPointerEnter();
  void OnPointerExit();
  void OnPointerEnter(int x, int y);  // pos = (x, y), then enter
  void OnPointerExit(int x, int y);
  void ResetPosZero();  // focus mode only: pos = (0,0), entered
  // After a page change of a paged list: when a pager button has just been hidden, one step left
  // (isLastActive, or not isNextActive) or right, so the focus leaves it.
  void SetLastAndNextBtn(bool isLastActive, bool isNextActive);

  // ---- builders (see FullBuilders.h for the rows of each) -------------------------------------
  // The generic build. Empty paths: the default ones.
  void LoadDetailsPanel(const std::string& titlePath, const std::string& contentPath, bool title1Line);
  void OnAssetDetails(AssetType mType);
  void GetKTVRecord();
  void LoadUserPanel();
  void LoadContentPanel_App();
  void LoadContentPanel_App_EnLargelmage();
  void LoadSpeciaContenPanel();  // only the first call builds
  void LoadSpeciaContenDetails();
  void LoadAssetDetails_TVlistPanel_Name();
  void LoadAssetDetails_ReadListPanel();
  void LoadAssetDetails_TVListPanel_Index();
  void LoadAssetDetails_Score();  // also in cursor mode
  void LoadReadSection();
  void Search_InputPanel();
  void Search_SamePanel();
  void Search_Content();
  void SeachKTV_Content();
  void OnSingerContents();
  void Shipindg(const ShipindgControls& desk);
  void OnReadRecommend();
  // The history page's build (UserRecord) and its focus repair after deleting (DeleteRecord).
  void OnUserRecord();
  void OnDeleteRecord(bool isDelAll);
  void OnUserCollect();
  void OnSelectMovieType(int index);
  void OnSelectOtherTitleType(int index);
  void OnShowPanel(AssetType mType);

  // Takes built rows: leaves the focused control, takes the rows, title rows and focus rule,
  // and enters the control the rule names.
  void Apply(const FullLayout& layout);
  // Takes a layout the page names (rows, start; `titleRows` title rows) and enters its start.
  void SetLayout(const FocusLayout& layout);

  struct FocusState {
    FocusRows rows, titles;
    FocusPos pos{0, 0}, orginPos{0, 0};
    int contentLine = 0, columnCount = 5;
    bool isInitSucceed = false, isRefreshData = false;
  };
  FocusState SaveState() const;
  void RestoreState(const FocusState& state);

  Node& PageRoot() const;

 private:
  void Listen();
  void EnterAt(FocusPos at);
  void ExitAt(FocusPos at);
  bool Visible(FocusPos at) const;
  void AskForMore(const char* why);
  void ScrollToTop();
  // A content list announced (AssetsLoad_*): scroll to the top unless more was asked for, then
  // the generic build with the default paths.
  void OnAssetsLoad(const char* what, bool logRefresh);

  bool specialEntryBuilt_ = false;
  TimerHandle collect_;
};

}  // namespace mirel
