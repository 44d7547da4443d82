/*
 * Adds up frame time while the pointer is on the button, and completes the hold once that reaches
 * ActiveTime.
 */
#include "input/UI_LongPressButton.h"

#include <algorithm>

namespace mirel {

void UI_LongPressButton::OnPointerEnter(Vec2) {
  active = true;
  ShowAnimation(true);
}

void UI_LongPressButton::OnPointerClick(Vec2) {}  // only a completed hold counts

void UI_LongPressButton::OnPointerExit(Vec2) {
  active = false;
  duration = 0;
  SetFill(0);
  ShowAnimation(false);
}

void UI_LongPressButton::Update(float dt) {
  if (!active) return;
  // With ActiveTime 2, a duration of 0.5 gives a fill of 0.25.
  duration += dt;
  // A setting of 0 or less completes at the first frame.
  SetFill(ActiveTime > 0 ? std::min(duration / ActiveTime, 1.0f) : 1.0f);
  if (duration < ActiveTime) return;
  active = false;
  duration = 0;
  SetFill(0);
  ShowAnimation(false);
  GetNode().SetActive(false);
  // Raised last, so listeners find the button reset and hidden and may show it again.
  OnLongPressEvent.Raise();
}

void UI_LongPressButton::SetFill(float amount) {
  if (Image* image = m_FilledImage.Get()) image->fillAmount = amount;
}

void UI_LongPressButton::ShowAnimation(bool show) {
  if (Node* animation = m_GifAnimation.Get()) animation->SetActive(show);
}

}  // namespace mirel
