#pragma once
// The tap target of a text field on the phone's display: a tap (or a click from code) opens the
// field among its parents for typing; pointer enter and exit are passed on to the field.

#include "input/BasePointerHandler.h"

namespace mirel {

class InputField;

class InputTextHandler : public BasePointerHandler {
  MIREL_BEHAVIOUR(InputTextHandler)
 public:
  Ref<InputField> m_input;  // looked up among the parents on first use

  void OnPointerClick(Vec2 v2) override;
  void OnClick();
  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;

  InputField* Field();
};

}  // namespace mirel
