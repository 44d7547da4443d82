#pragma once
// The panel focus manager of the list pages (a grid of tiles under title rows of tabs and
// filters, a picker, a dialog). Like TouchMove it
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
// The rows come from the page: the rows its layout names (UI_BasePanel::ApplyPageFocus, through
// Rebuild), or rows its own code made (Apply, SetLayout). The manager knows no page. A dialog takes
// the focus with a FocusScope.
//
// Life cycle: each time it is shown in focus mode it listens to TouchX, TouchY, TouchClick,
// ShowPanel, SelectMovieType and SelectOtherTitleType; hiding removes them and clears
// `isInitSucceed` and `isRefreshData`. The focus shows again with the page's next build or
// ShowPanel.

#include <functional>
#include <string>

#include "core/AssetType.h"
#include "focus/FocusLayout.h"
#include "focus/FocusPos.h"
#include "focus/FocusRows.h"
#include "focus/FocusScroll.h"
#include "focus/TouchBase.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/tween/Tween.h"

namespace mirel {

// Where the focus goes after the rows are taken (Touch_Full::Apply).
enum class FullFocus {
  EnterPos,     // enter the control at the manager's `pos` (kept)
  EnterAt,      // `pos` = `at`, entered
  KeepOrReset,  // a list's rebuild: keep `pos` when inside (or after asking for more), else (0,0) unentered
  NotEntered,   // `pos` = `at`, nothing entered
  Keep,         // nothing entered, `pos` untouched
};

// Rows handed to the panel manager, with its title rows and where the focus goes.
struct FullLayout {
  FocusRows rows;
  int contentLine = 0;  // the first rows that are title rows
  FullFocus focus = FullFocus::EnterPos;
  FocusPos at{0, 0};
  bool initialised = true;  // false: the manager stays unbuilt (moves ignored) until the next build
};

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

  static void DeclareFields(Fields<Touch_Full> f) {
    f.Field("columnCount", &Touch_Full::columnCount)
        .Field("scrollContent", &Touch_Full::scrollContent)
        .Field("minY", &Touch_Full::minY)
        .Field("maxY", &Touch_Full::maxY)
        .Field("slideSpeed", &Touch_Full::slideSpeed);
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

  // ---- building ------------------------------------------------------------------------------
  // A type picked elsewhere (the category list's show-all entry, the filter page's first line):
  // after the next rebuild the focus goes to that type's button, (1, index+1) / (0, index+1).
  void OnSelectMovieType(int index);
  void OnSelectOtherTitleType(int index);
  void OnShowPanel(AssetType mType);

  // A list page placed its rows: takes them (title rows first) keeping the position when it still
  // holds a control (after asking for more: the control the user stood on), else (0,0) not
  // entered; with `fromTop` the content scrolls back to the top unless more was asked for. Then
  // runs callWaitAssetLoadSucceed once.
  // Ignored (false) unless the manager listens, shown in focus mode.
  bool Rebuild(const FocusLayout& layout, bool fromTop);
  // True while shown in focus mode (it listens to the touchpad).
  bool Listening() const { return listening_; }
  void ScrollToTop();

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

 private:
  void Listen();
  void EnterAt(FocusPos at);
  void ExitAt(FocusPos at);
  bool Visible(FocusPos at) const;
  void AskForMore(const char* why);
  bool listening_ = false;
};

}  // namespace mirel
