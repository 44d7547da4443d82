#pragma once
// The focus of the search pages, split into side-by-side areas (an input area with the on-screen
// keyboard, on the general search page a middle area of suggestions, and a result area). Each
// area keeps its own rows and scrolling content; the manager keeps one focus position inside the
// current area and moves the focus from area to area when a horizontal move leaves an area's edge,
// so left and right run through the areas like one wide page.
//
// Horizontal move (x = +1 right, -1 left), focus (r, c) in the current area:
//   left at column 0   first area: to the end of row r-1 (nothing on row 0). Other areas: to the
//                      previous area at (0,0); from row 0 into the input area the focus lands on
//                      the last control of its row 1.
//   inside the row     one step.
//   right at the end   last area: to (r+1, 0), nothing on its last row. Other areas: to the next
//                      area at (0,0).
//   Areas without rows are passed over; with none left in that direction the focus stays.
// Vertical move (y = +1 up, -1 down), inside the current area: to row r-y, the column clamped to
// that row; a hidden control there is passed over in the same direction. Past the last row of the
// result area RefreshData is broadcast (the page loads more). With `contentLine` title rows at the
// top of the result area, leaving the last title row downwards goes to (contentLine, 0), and
// moving into a title row lands on its selected control (isOn).
// Click: OnPointerClick((0,0)) on the focused control.
//
// The manager listens to TouchX, TouchY and TouchClick while it is shown in focus mode; showing it
// enters the focused control again. Each frame it keeps the focused control between the current
// area's minY and maxY by scrolling that area's content.

#include <string>
#include <vector>

#include "focus/FocusPos.h"
#include "focus/FocusRows.h"
#include "focus/TouchBase.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/tween/Tween.h"

namespace mirel {

struct SearchFocusArea {
  std::string name;
  FocusRows rows;
  NodeRef scrollContent;  // scrolls to keep the focus in view; none: no scrolling
  float minY = 270;
  float maxY = 500;
};

// The rows of an input area (one page of keys): for each child of `page`, its visible controls,
// cut into rows of `columnCount` when there are more, else one row; children without controls
// give no row.
FocusRows SearchInputRows(const Node& page, int columnCount);
// All visible controls under `page`, cut into rows of `columnCount`.
FocusRows SearchCutRows(const Node& page, int columnCount);

class SearchFocusMgr : public TouchBase {
  MIREL_BEHAVIOUR(SearchFocusMgr)
 public:
  std::vector<SearchFocusArea> fullAry;
  int touchFull_Index = 0;
  FocusPos pos{0, 0};
  bool isInitInput = false;
  int contentLine = 0;
  Tween tweenerDown;
  FocusPos tweenerPos{-1, -1};

  static void DeclareFields(Fields<SearchFocusMgr> f) { f.Field("contentLine", &SearchFocusMgr::contentLine); }

  // The area currently focused, and the result area (the last one).
  SearchFocusArea* Current();
  int ResultIndex() const { return static_cast<int>(fullAry.size()) - 1; }
  BasePointerHandler* Focused() const;

  void OnTouchX(int x);
  void OnTouchY(int y);
  void OnTouchClick();
  // Enters / exits the focused control.
  void EnterFocused();
  void ExitFocused();

  // Replaces the rows of area `index`; the focus stays where it is (clamped when it is the current
  // area and its rows shrank).
  void SetRows(int index, FocusRows rows);

  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 protected:
  // Makes `index` the current area (the general manager wraps and resets scroll offsets).
  virtual void SetIndex(int index) { touchFull_Index = index; }
  virtual void OnShown() {}
  virtual void OnHidden() {}
  virtual void Listen() {}
  bool listening_ = false;

 private:
  bool GoToArea(int from, int direction, bool fromFirstRow);
  bool VerticalTitleRule(int y);
};

}  // namespace mirel
