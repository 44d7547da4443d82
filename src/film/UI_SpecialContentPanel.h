#pragma once
// The topics entry page: two rows of topics (the server's topic lists "1" and "2"), each topic a
// tile that opens it. It is one long-lived page; routing calls Init (TopicEntryTarget) each time
// it opens it, which asks for both rows again. Whenever the page becomes visible, 0.1 s later, the
// focus manager takes the rows its layout names (the two lines of tiles, taken once).
//
// The status line says when a row is slow to come, or failed (the way back is the return menu).

#include "film/ReplyWatch.h"
#include "film/UI_SpecialAreaLine.h"
#include "focus/Touch_Full.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "shell/RouteTargets.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_SpecialContentPanel : public UI_BasePanel, public TopicEntryTarget {
  MIREL_BEHAVIOUR(UI_SpecialContentPanel)
 public:
  Ref<UI_SpecialAreaLine> Line1, Line2;
  Ref<Touch_Full> touch_Full;
  Ref<Text> status;

  static void DeclareFields(Fields<UI_SpecialContentPanel> f) {
    UI_BasePanel::DeclareFields(f);
    f.Field("Line1", &UI_SpecialContentPanel::Line1)
        .Field("Line2", &UI_SpecialContentPanel::Line2)
        .Field("touch_Full", &UI_SpecialContentPanel::touch_Full)
        .Field("status", &UI_SpecialContentPanel::status);
  }

  void Init() override;
  void OnEnter() override;
  void OnEnable() override;
  void Update(float dt) override;

 private:
  ReplyWatch watch_;
  TimerHandle focus_;
  bool focusBuilt_ = false;  // the focus rows are taken once, on the first showing
};

}  // namespace mirel
