#pragma once
// The grid focus manager of the pages whose controls form rows (a grid with blocks that are not
// plain rows, a column of buttons beside a list). It keeps the page's controls as rows (`mirel_Button`), holds the focused position `pos` and, in focus mode,
// moves it on the touchpad's TouchX / TouchY steps and clicks the focused control on TouchClick.
// Moving the focus sends exit to the control left and enter to the control reached, each with that
// control's display position; a click sends OnPointerClick with (0,0).
//
// The rows come from the page (SetLayout: rows, jump table, start position and the move rules,
// read from names in the page's layout, see FocusLayout.h, or made by the page's own code where
// they depend on its data). The manager knows no page.
//
// Default moves (the page's jump table may override single moves):
//   up / down   to the previous / next row; no wrap past the first or last row. The column is
//               kept (clamped to the target row) between rows past the third, or between any
//               two rows when the layout says keepColumn; otherwise the move lands on column 0.
//               A move onto (0,0) lands on `originPos` instead, unless the layout turns that off.
//   left / right
//               reading order: left from column 0 goes to the end of the previous row, right
//               from the end of a row to the start of the next; right from the very last
//               control leaves it and enters it again; left from (0,0) does nothing.
// A jump target outside the rows is ignored (the focus stays); a target column past the end of
// its row is clamped to the row's last control.
//
// Life cycle: each time the page is shown in focus mode the manager listens to the bus keys
// TouchX, TouchY, TouchClick and ShowPanel (in cursor mode it listens to none, until it is hidden
// and shown again); hiding it removes them and keeps `pos` in `exitPos`, and showing it again
// enters the control at `exitPos`. Moves and clicks are ignored until the rows are given
// (`isInitSucceed`); a page that rebuilds over several frames drops the old rows first
// (ClearRows). A dialog takes the focus with a FocusScope, which saves the manager's state
// (SaveState) and puts it back exactly (RestoreState).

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
#include "platform/tween/Tween.h"

namespace mirel {

class TouchMove : public TouchBase {
  MIREL_BEHAVIOUR(TouchMove)
 public:
  FocusRows mirel_Button;
  FocusPos pos{0, 0};
  FocusPos originPos{0, 0};
  FocusPos exitPos{-1, -1};
  NodeRef scrollContent;  // the content that scrolls; the manager's own element when not set
  bool isInitSucceed = false;
  std::vector<std::string> listTitleStr;  // not read
  float minY = 90;   // lowest allowed display height of the focused control
  float maxY = 300;  // highest allowed display height of the focused control
  Tween tweenerDown;
  FocusPos tweenerPos{-1, -1};
  bool isSlideRect = true;

  static void DeclareFields(Fields<TouchMove> f) {
    f.Field("scrollContent", &TouchMove::scrollContent)
        .Field("listTitleStr", &TouchMove::listTitleStr)
        .Field("minY", &TouchMove::minY)
        .Field("maxY", &TouchMove::maxY)
        .Field("isSlideRect", &TouchMove::isSlideRect);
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

  // Enters the control at `pos` again (when inside the rows) and marks the rows built.
  void OnShowPanel(AssetType mType);

  // ---- layouts handed over by the page -------------------------------------------------------
  // Takes the page's rows, jump table, move rules and start (and origin); enters the start
  // control when the manager is shown.
  void SetLayout(const FocusLayout& layout);
  // A rebuild begins: the focused control loses its highlight, the rows are dropped and moves
  // are ignored until the next SetLayout; `pos` is kept.
  void ClearRows();
  // True while the rows and jump table are the ones a page handed over.
  bool LayoutGiven() const { return layoutGiven_; }

  // Everything that decides where the focus is and where it moves.
  struct FocusState {
    FocusRows rows;
    FocusPos pos{0, 0}, originPos{0, 0};
    bool isInitSucceed = false, isSlideRect = true;
    bool layoutGiven = false;
    FocusLayout rules;  // the jump table and move rules (its rows unused)
  };
  FocusState SaveState() const;
  // Leaves the control focused now, takes `state` and enters its focused control when shown.
  void RestoreState(const FocusState& state);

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

  bool layoutGiven_ = false;
  FocusLayout rules_;  // the jump table and move rules of the last layout (rows not kept here)
};

}  // namespace mirel
