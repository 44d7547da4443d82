#pragma once
// The focus of the KTV search page: two areas, the input area (song / singer tabs, the delete keys
// and the letter keys, built once) and the result area (the song rows or the singer tiles shown,
// rebuilt by the page whenever results arrive). The focus starts on (2,0) of the input area, the
// first letter key, and its area and position survive hiding and showing.

#include "focus/SearchFocusMgr.h"

namespace mirel {

class Touch_FullMgrKTVSearch : public SearchFocusMgr {
  MIREL_BEHAVIOUR(Touch_FullMgrKTVSearch)
 public:
  NodeRef full_InputPanel;    // the input page
  int inputColumns = 6;
  NodeRef full_Content;       // the result list shown
  int contentColumns = 1;
  NodeRef inputScroll, contentScroll;
  float minY = 270, maxY = 500;

  static void DeclareFields(Fields<Touch_FullMgrKTVSearch> f) {
    SearchFocusMgr::DeclareFields(f);
    f.Field("full_InputPanel", &Touch_FullMgrKTVSearch::full_InputPanel)
        .Field("inputColumns", &Touch_FullMgrKTVSearch::inputColumns)
        .Field("full_Content", &Touch_FullMgrKTVSearch::full_Content)
        .Field("contentColumns", &Touch_FullMgrKTVSearch::contentColumns)
        .Field("inputScroll", &Touch_FullMgrKTVSearch::inputScroll)
        .Field("contentScroll", &Touch_FullMgrKTVSearch::contentScroll)
        .Field("minY", &Touch_FullMgrKTVSearch::minY)
        .Field("maxY", &Touch_FullMgrKTVSearch::maxY);
  }

  // The result area from `list` (SeachKTV_Content: all its visible controls cut into rows of
  // `columns`); `list` also becomes what scrolls.
  void SeachKTV_Content(Node* list, int columns);

  void Awake() override;
  void Start() override;
};

}  // namespace mirel
