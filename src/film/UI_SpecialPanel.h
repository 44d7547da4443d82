#pragma once
// One special topic: its background picture and a window of tiles over its items, with a
// previous and a next control that turn the window through the items in a ring. Routing makes
// a new page for every topic it opens and destroys it when it is popped (TopicTarget).
//
// With more items than tiles the window shows the items from `c_StartIndex` on, taken in a ring
// (start 4 of 7 items with 5 tiles: 4, 5, 6, 0, 1); previous from 0 goes to the last item. With
// no more items than tiles the window controls are hidden and each tile shows its item, the rest
// hidden. A tile opens its item with the item's own kind. A topic without items shows its
// background and "暂无内容".
//
// Focus: one frame after Init the focus manager takes the row its layout names: the visible
// controls under "Panel/ContentPanel/itemRoot". Opening zooms the frame in from 0 over 0.5 s.

#include <vector>

#include "controls/PosterRequest.h"
#include "controls/SubItemButton.h"
#include "focus/Touch_Full.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "platform/tween/Tween.h"
#include "services/Data_Special.h"
#include "shell/RouteTargets.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_SpecialPanel : public UI_BasePanel, public TopicTarget {
  MIREL_BEHAVIOUR(UI_SpecialPanel)
 public:
  NodeRef m_Panel;
  std::vector<Ref<SubItemButton>> M_Btns;
  Ref<Image> m_PostImage;
  std::vector<NodeRef> btns;  // previous, next
  Data_SpecialPtr M_Data;
  int c_StartIndex = 0;
  Ref<Touch_Full> touch_Full;
  Ref<Text> status;

  static void DeclareFields(Fields<UI_SpecialPanel> f) {
    UI_BasePanel::DeclareFields(f);
    f.Field("m_Panel", &UI_SpecialPanel::m_Panel)
        .Field("M_Btns", &UI_SpecialPanel::M_Btns)
        .Field("m_PostImage", &UI_SpecialPanel::m_PostImage)
        .Field("btns", &UI_SpecialPanel::btns)
        .Field("touch_Full", &UI_SpecialPanel::touch_Full)
        .Field("status", &UI_SpecialPanel::status);
  }

  void Init(const Data_SpecialPtr& data) override;
  void OnIndexButtonClick(int offset);
  void OnEnter() override;
  void Awake() override;

  // The item indices a window of `tiles` tiles from `start` shows over `count` items (a ring
  // when the items do not fit; all of them otherwise).
  static std::vector<int> Window(int start, int count, int tiles);

 private:
  void Show();
  PosterRequest background_;
  TimerHandle focus_;
  bool bound_ = false;
};

}  // namespace mirel
