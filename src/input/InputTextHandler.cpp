/*
 * Passes pointer notifications to the text field among the parents; without one, only the click's
 * base-class handling happens.
 */
#include "input/InputTextHandler.h"

#include "input/InputField.h"
#include "platform/scene/Node.h"

namespace mirel {

InputField* InputTextHandler::Field() {
  // A failed lookup is not remembered, so the next call searches again.
  if (!m_input) m_input = GetNode().GetComponentInParent<InputField>();
  return m_input.Get();
}

void InputTextHandler::OnPointerClick(Vec2 v2) {
  OnClick();
  BasePointerHandler::OnPointerClick(v2);
}

void InputTextHandler::OnClick() {
  if (InputField* field = Field()) field->ActivateInputField();
}

void InputTextHandler::OnPointerEnter(Vec2) {
  if (InputField* field = Field()) field->OnPointerEnter();
}

void InputTextHandler::OnPointerExit(Vec2) {
  if (InputField* field = Field()) field->OnPointerExit();
}

}  // namespace mirel
