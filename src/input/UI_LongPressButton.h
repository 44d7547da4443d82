#pragma once
// The hold-to-activate button (the lock screen's unlock control): a finger resting on it fills
// the progress image over ActiveTime seconds and plays an animation; when the hold completes,
// OnLongPressEvent fires once and the button hides itself. Leaving early resets the fill.
//
//   pointer enters   active, the animation shows
//   pointer leaves   not active, duration and fill 0, the animation hides
//   each frame active  duration += frame time; fill = duration / ActiveTime; at ActiveTime:
//                    not active, OnLongPressEvent, the button and the animation hide, duration
//                    and fill back to 0
//
// It takes the pointer notifications of the element it sits on (the phone's pointer dispatcher
// sends enter when a finger goes down on it or slides onto it, exit when it lifts or slides off).

#include "input/IMirelPointerHandler.h"
#include "input/MulticastEvent.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"

namespace mirel {

class UI_LongPressButton : public Behaviour, public IMirelPointerHandler {
  MIREL_BEHAVIOUR(UI_LongPressButton)
 public:
  Ref<Image> m_FilledImage;   // progress, fill 0 to 1
  NodeRef m_GifAnimation;     // shown while the finger rests on the button
  MulticastEvent<> OnLongPressEvent;
  bool active = false;
  float duration = 0;
  float ActiveTime = 1;

  static void DeclareFields(Fields<UI_LongPressButton> f) {
    f.Field("m_FilledImage", &UI_LongPressButton::m_FilledImage)
        .Field("m_GifAnimation", &UI_LongPressButton::m_GifAnimation)
        .Field("ActiveTime", &UI_LongPressButton::ActiveTime);
  }

  void Update(float dt) override;

  void OnPointerEnter(Vec2 v2) override;
  void OnPointerClick(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;

 private:
  void SetFill(float amount);
  void ShowAnimation(bool show);
};

}  // namespace mirel
