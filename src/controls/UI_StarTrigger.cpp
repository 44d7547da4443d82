/*
 * Turns pointer callbacks into highlight changes and events; the highlight is switched first, so
 * an event's listeners already find the new state.
 */
#include "controls/UI_StarTrigger.h"

namespace mirel {

void UI_StarTrigger::OnPointerEnter(Vec2) {
  if (Node* highlight = m_Image.Get()) highlight->SetActive(true);
  OnEnterEvent.Raise();
}

void UI_StarTrigger::OnPointerExit(Vec2) {
  if (Node* highlight = m_Image.Get()) highlight->SetActive(false);
  OnExitEvent.Raise();
}

void UI_StarTrigger::OnPointerClick(Vec2 v2) { OnClickEvent.Raise(v2); }

}  // namespace mirel
