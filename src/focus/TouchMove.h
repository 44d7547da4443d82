#pragma once
// The grid focus manager of the pages whose controls form rows: the category pages with their
// recommendation block, the film and reading detail pages and the song request desk. It keeps
// the page's controls as rows (`mirel_Button`), holds the focused position `pos` and, in focus
// mode, moves it on the touchpad's TouchX / TouchY steps and clicks the focused control on
// TouchClick. Moving the focus sends exit to the control left and enter to the control reached,
// each with that control's display position; a click sends OnPointerClick with (0,0).
//
// Default moves (a jump table of the page may override single moves, see FocusJumpTables.h):
//   up / down   to the previous / next row; no wrap past the first or last row. The column is
//               kept (clamped to the target row) in the request desk and between rows past the
//               third; otherwise the move lands on column 0. A move onto (0,0) lands on
//               `originPos` instead (the selected kind of row 0), except on the karaoke
//               recommendation page.
//   left / right
//               reading order: left from column 0 goes to the end of the previous row, right
//               from the end of a row to the start of the next; right from the very last
//               control leaves it and enters it again; left from (0,0) does nothing.
// A jump target outside the rows is ignored (the focus stays); a target column past the end of
// its row is clamped to the row's last control.
//
// Life cycle: each time the page is shown in focus mode the manager listens to the bus keys
// AssetsLoadSucceed, TouchX, TouchY, TouchClick, AssetDetails and ShowPanel (in cursor mode it
// listens to none, until it is hidden and shown again); hiding it removes them and keeps `pos`
// in `exitPos`, and showing it again enters the control at `exitPos`. Moves and clicks are
// ignored until the rows are built (`isInitSucceed`).
//
// A page may instead hand over its own layout (SetLayout: rows, jump table, start position read
// from names in the page's layout, see FocusLayout.h); its jump table then replaces the built-in
// choice until a builder runs again. A dialog takes the focus with a FocusScope, which saves the
// manager's state (SaveState) and puts it back exactly (RestoreState).
//
// Builders read the page under the manager's own element: the recommendation rebuild walks its
// children, a detail page reads the children `movieTitlePath` and `movieContentPath`, and the
// request desk passes its controls (ShipindgControls).

#include <optional>
#include <string>
#include <vector>

#include "core/AssetType.h"
#include "focus/FocusLayout.h"
#include "focus/FocusPos.h"
#include "focus/FocusRows.h"
#include "focus/FocusScroll.h"
#include "focus/PosHelper.h"
#include "focus/TouchBase.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/time/Routine.h"
#include "platform/time/TimerService.h"
#include "platform/tween/Tween.h"

namespace mirel {

// What the song request desk hands to TouchMove::Shipindg: its two view-wide buttons, its three
// view tabs, its element "SongList" (children = the three views, each holding song rows) and the
// view shown.
struct ShipindgControls {
  Ref<BasePointerHandler> playAll, delAll;
  Ref<BasePointerHandler> clickNum, overNum, likeNum;  // requested, sung, liked
  NodeRef songList;  // empty: the manager's child "SongList"
  int viewIndex = 0;  // 0 requested, 1 sung, 2 liked
};

class TouchMove : public TouchBase {
  MIREL_BEHAVIOUR(TouchMove)
 public:
  FocusRows mirel_Button;
  FocusPos pos{0, 0};
  FocusPos originPos{0, 0};
  FocusPos exitPos{-1, -1};
  std::vector<PosHelper> posHelpers_Movie, posHelpers_Other, posHelpers_KTV;  // built on first use
  NodeRef scrollContent;  // the content that scrolls; the manager's own element when not set
  bool isInitSucceed = false;
  std::vector<std::string> listTitleStr;  // not read
  float minY = 90;   // lowest allowed display height of the focused control
  float maxY = 300;  // highest allowed display height of the focused control
  std::string movieTitlePath = "Similarity";
  std::string movieContentPath = "Contents";
  bool isAssetDetails = false;
  bool isNewKTV_Shipingdg = false;
  std::vector<PosHelper> posHelper_AssetDetails_Movie, posHelper_AssetDetails_Read, posHelper_Shipingdg;
  Tween tweenerDown;
  FocusPos tweenerPos{-1, -1};
  bool isSlideRect = true;
  AssetType Details_mType = AssetType::Null;
  AssetType tuiJianType = AssetType::Null;

  // The request desk's view index (V) of the last Shipindg.
  int shipindgView = 0;
  // The jump table of the recommendation build: "kind" for the built-in table of the page's kind,
  // else a table by name ("Movie", "Other", "KTV", "" for none), for a page whose rows are laid
  // out otherwise than the kind's table expects.
  std::string focusJumps = "kind";

  static void DeclareFields(Fields<TouchMove> f) {
    f.Field("scrollContent", &TouchMove::scrollContent)
        .Field("listTitleStr", &TouchMove::listTitleStr)
        .Field("minY", &TouchMove::minY)
        .Field("maxY", &TouchMove::maxY)
        .Field("movieTitlePath", &TouchMove::movieTitlePath)
        .Field("movieContentPath", &TouchMove::movieContentPath)
        .Field("isSlideRect", &TouchMove::isSlideRect)
        .Field("focusJumps", &TouchMove::focusJumps);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

  // ---- moves ---------------------------------------------------------------------------------
  // y = +1 for a swipe up (to the previous row), -1 for a swipe down.
  void OnTouchY(int y);
  // x = +1 right, -1 left.
  void OnTouchX(int x);
  // The default horizontal move in reading order.
  void OnChangedBox_X(int x);
  void OnTouchClick();
  // Enter or exit the control at `pos` (for panels that move `pos` themselves).
  void OnPointerEnter();
  void OnPointerExit();

  // The jump-table entry for `at` of this page's layout, or none.
  std::optional<PosHelper> GetPos(FocusPos at);

  // ---- builders ------------------------------------------------------------------------------
  // Rebuilds a recommendation page from the children of the manager's element; spreads over
  // frames while a content line is still empty. A rebuild started while one runs replaces it.
  void OnAssetsLoadSucceed(AssetType mType);
  // Builds a film (MOVIE) or reading (READ) detail page; other kinds do nothing.
  void OnAssetDetails(AssetType mType);
  // Rows: the title area `titlePath` (one row of all its controls with `title1Line`, else one
  // row per child), then one row per child of `contentPath`; hidden title controls count only
  // with `includeInactive`, hidden content controls never. The focus goes to the first content
  // row when it exists, else (0,0) without entering.
  void LoadDetailsPanel(const std::string& titlePath, const std::string& contentPath, bool title1Line,
                        bool includeInactive);
  // Rebuilds the request desk: [play all, delete all], [requested], [sung], [liked], then one row
  // per visible song row of the current view. The first build puts the focus on (1,0).
  void Shipindg(const ShipindgControls& desk);
  // Enters the control at `pos` again (when inside the rows) and marks the rows built.
  void OnShowPanel(AssetType mType);

  // ---- layouts handed over by the page -------------------------------------------------------
  // Takes the page's rows, jump table and start (and origin); enters the start control when the
  // manager is shown. A running recommendation rebuild is stopped.
  void SetLayout(const FocusLayout& layout);
  // True while the rows and jump table are the ones a page handed over.
  bool LayoutGiven() const { return layoutGiven_; }

  // Everything that decides where the focus is and where it moves.
  struct FocusState {
    FocusRows rows;
    FocusPos pos{0, 0}, originPos{0, 0};
    bool isInitSucceed = false, isAssetDetails = false, isNewKTV_Shipingdg = false, isSlideRect = true;
    AssetType Details_mType = AssetType::Null, tuiJianType = AssetType::Null;
    int shipindgView = 0;
    std::vector<PosHelper> posHelper_AssetDetails_Movie, posHelper_AssetDetails_Read, posHelper_Shipingdg;
    bool layoutGiven = false;
    std::vector<PosHelper> givenJumps;
  };
  FocusState SaveState() const;
  // Leaves the control focused now, takes `state` and enters its focused control when shown.
  void RestoreState(const FocusState& state);

  // True while a recommendation rebuild is waiting for a content line.
  bool IsBuilding() const { return build_.Running(); }

 private:
  void Listen();
  void EnterAt(FocusPos at);
  void ExitAt(FocusPos at);
  void ReleaseHighlight();
  // Moves the focus: exit the control at `pos`, `pos` = `to`, enter it.
  void MoveTo(FocusPos to);
  // A target as the rows allow it: none when its row does not exist or is empty; a column past
  // the row's end (or before its start) is clamped into the row.
  std::optional<FocusPos> Settle(FocusPos to) const;
  bool IsKtvRecommendation() const;
  Routine BuildRecommendation(AssetType mType);

  RoutineHandle build_;
  bool layoutGiven_ = false;
  std::vector<PosHelper> givenJumps_;
  std::optional<std::vector<PosHelper>> namedJumps_;  // the table named by focusJumps, on first use
};

}  // namespace mirel
