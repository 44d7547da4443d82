#pragma once
// The draggable timeline of the video control panel, a cursor-aware control: pressing inside it
// pauses the video and pins the cursor to the handle's line; while held, the video seeks to the
// fraction under the cursor (fraction x duration); releasing resumes playback through the
// control panel. When nothing holds it, it shows the panel's timeline value.

#include "input/BasePointerHandler.h"
#include "input/MulticastEvent.h"
#include "platform/scene/Image.h"

namespace mirel {

class UI_VideoCtrlPanel;

class UI_MySlider : public BasePointerHandler {
  MIREL_BEHAVIOUR(UI_MySlider)
 public:
  NodeRef rect;                            // the widget's own rectangle (its node when unset)
  bool isEnter = false;
  bool isClick = false;
  Ref<UI_VideoCtrlPanel> uI_VideoCtrlPanel;  // found among the ancestors at start
  MulticastEvent<> OnPointUpEvent;
  Ref<Image> slider;                       // the fill that is shown, 0..1
  NodeRef handle;

  static void DeclareFields(Fields<UI_MySlider> f) {
    f.Field("rect", &UI_MySlider::rect).Field("slider", &UI_MySlider::slider).Field("handle", &UI_MySlider::handle);
  }

  float Value() const { return value_; }
  // The fraction of the widget's width at a glasses point, and whether it lies strictly inside.
  bool LocalFraction(Vec2 point, float& fraction);

  void Start() override;
  void Update(float dt) override;
  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;

 private:
  void SetValue(float v);
  void CursorToHandle();
  float value_ = 0;
};

}  // namespace mirel
