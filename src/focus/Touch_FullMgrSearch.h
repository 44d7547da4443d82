#pragma once
// The focus of the general search page: three areas, the input area (built on the first
// SearchRefresh), the suggestions and the results (rebuilt on every SearchRefresh). The current
// area wraps (0..2) and entering an area resets its scroll offset ((0,-60) for input and
// suggestions, (0,0) for results). Hidden, the manager starts again in the input area at (1,0).
// The result area has `contentLine` title rows (3).

#include "focus/SearchFocusMgr.h"

namespace mirel {

class Touch_FullMgrSearch : public SearchFocusMgr {
  MIREL_BEHAVIOUR(Touch_FullMgrSearch)
 public:
  NodeRef full_InputPanel, full_SamePanel, full_Content;
  int inputColumns = 6, sameColumns = 1, contentColumns = 5;
  float minY = 270, maxY = 500;

  static void DeclareFields(Fields<Touch_FullMgrSearch> f) {
    SearchFocusMgr::DeclareFields(f);
    f.Field("full_InputPanel", &Touch_FullMgrSearch::full_InputPanel)
        .Field("full_SamePanel", &Touch_FullMgrSearch::full_SamePanel)
        .Field("full_Content", &Touch_FullMgrSearch::full_Content)
        .Field("inputColumns", &Touch_FullMgrSearch::inputColumns)
        .Field("sameColumns", &Touch_FullMgrSearch::sameColumns)
        .Field("contentColumns", &Touch_FullMgrSearch::contentColumns)
        .Field("minY", &Touch_FullMgrSearch::minY)
        .Field("maxY", &Touch_FullMgrSearch::maxY);
  }

  static constexpr float kInputOffsetY = -60;

  void SetTouchFull_Index(int index) { SetIndex(index); }
  // The rebuild on SearchRefresh.
  void OnSearchRefresh();

  // Result rows (Search_Content) of the result area `area` (full_Content): one row per child of
  // its child 0 (the title rows), then the controls under its child 1 cut into rows.
  static FocusRows Search_Content(const Node& area, int columns);

  void Awake() override;

 protected:
  void SetIndex(int index) override;
  void OnHidden() override;
  void Listen() override;
};

}  // namespace mirel
