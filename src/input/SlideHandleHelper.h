#pragma once
// On the handle of the video progress bar: the handle grows while it is held, so the wearer sees
// it is taken. Pointer down tells the bar (mPanel, a node with an ISlideDragTarget component)
// that a drag starts and scales the handle to 4 over 0.3 s; pointer up tells it the drag ended,
// stops the growing and scales the handle back to 2 over 0.5 s.

#include "input/IPointerPressHandler.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class ISlideDragTarget;

class SlideHandleHelper : public Behaviour, public IPointerPressHandler {
  MIREL_BEHAVIOUR(SlideHandleHelper)
 public:
  NodeRef mPanel;  // the progress-bar panel

  static constexpr float kHeldScale = 4;
  static constexpr float kHeldSeconds = 0.3f;
  static constexpr float kReleasedScale = 2;
  static constexpr float kReleasedSeconds = 0.5f;

  static void DeclareFields(Fields<SlideHandleHelper> f) { f.Field("mPanel", &SlideHandleHelper::mPanel); }

  void OnPointerDown(Vec2 v2) override;
  void OnPointerUp(Vec2 v2) override;

 private:
  ISlideDragTarget* Panel();
  bool missingPanelLogged_ = false;
};

}  // namespace mirel
