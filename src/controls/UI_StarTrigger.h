#pragma once
// A trigger area: entering shows its highlight and raises OnEnterEvent, leaving hides it and
// raises OnExitEvent, a click raises OnClickEvent with the pointer position. The page binds the
// events when it sets the trigger up.

#include "input/MulticastEvent.h"
#include "input/BasePointerHandler.h"

namespace mirel {

class UI_StarTrigger : public BasePointerHandler {
  MIREL_BEHAVIOUR(UI_StarTrigger)
 public:
  MulticastEvent<> OnEnterEvent;
  MulticastEvent<> OnExitEvent;
  NodeRef m_Image;  // the highlight element

  static void DeclareFields(Fields<UI_StarTrigger> f) { f.Field("m_Image", &UI_StarTrigger::m_Image); }

  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;
  void OnPointerClick(Vec2 v2) override;
  bool HighlightShown() const override {
    const Node* frame = m_Image.Get();
    return frame && frame->ActiveInHierarchy();
  }
};

}  // namespace mirel
