/*
 * Switches a filter chip's focus look on and off: enter and exit move the ring, the scale tween
 * and focused_ together, and disabling a focused chip runs the same exit. The toggle subclass lets
 * its base class handle a pointer event first, then passes it to the chip component on its own
 * node, if there is one.
 */
#include "search/FilterChipFocus.h"

#include "controls/Mirel_Button.h"

namespace mirel {

void FilterChipFocus::Awake() {
  if (Node* ring = focusObj.Get()) ring->SetActive(false);
}

void FilterChipFocus::OnDisable() {
  if (focused_) OnExitobj();
}

bool FilterChipFocus::FocusLookShown() const {
  const Node* ring = focusObj.Get();
  if (ring && ring->ActiveInHierarchy()) return true;
  // The control's own element decides from here; a button is looked for before a toggle, and a
  // node with neither reports no focus look.
  const Node* element = nullptr;
  if (const auto* button = GetNode().GetComponent<Mirel_Button>()) element = button->m_Image.Get();
  else if (const auto* toggle = GetNode().GetComponent<Mirel_Toggle>()) element = toggle->M_ActiveObj.Get();
  return element && element->ActiveInHierarchy();
}

void FilterChipFocus::OnEnterObj() {
  focused_ = true;
  if (Node* ring = focusObj.Get()) ring->SetActive(true);
  scale_.To(*this, growTo, kDuration);
}

void FilterChipFocus::OnExitobj() {
  focused_ = false;
  if (Node* ring = focusObj.Get()) ring->SetActive(false);
  scale_.To(*this, 1.0f, kDuration);
}

void Mirel_FilterToggle::OnPointerEnter(Vec2 v2) {
  Mirel_Toggle::OnPointerEnter(v2);
  if (auto* chip = GetNode().GetComponent<FilterChipFocus>()) chip->OnEnterObj();
}

void Mirel_FilterToggle::OnPointerExit(Vec2 v2) {
  Mirel_Toggle::OnPointerExit(v2);
  if (auto* chip = GetNode().GetComponent<FilterChipFocus>()) chip->OnExitobj();
}

bool Mirel_FilterToggle::HighlightShown() const {
  const auto* chip = GetNode().GetComponent<FilterChipFocus>();
  return GetNode().ActiveInHierarchy() && (chip ? chip->FocusLookShown() : Mirel_Toggle::HighlightShown());
}

}  // namespace mirel
