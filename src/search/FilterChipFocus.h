#pragma once
// The focus look of a chip on the filter page's lines: while the focus is on the chip its focus
// ring (focusObj) and its control's highlight element show and the chip grows to `growTo`; the
// chip's selected look is its control's `selectedMark` (the category button's or the toggle's).
// So the chip under the focus is told apart from the chip that is selected in every line.
//
// A category button (Mirel_Button) calls it through IItemTypeButton; a toggle of a filter line is
// a Mirel_FilterToggle, which calls it from its own enter and exit.

#include "controls/IItemTypeButton.h"
#include "controls/Mirel_Toggle.h"
#include "controls/ScaleTweenSlot.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class FilterChipFocus : public Behaviour, public IItemTypeButton {
  MIREL_BEHAVIOUR(FilterChipFocus)
 public:
  static constexpr float kDuration = 0.15f;

  NodeRef focusObj;
  float growTo = 1.1f;

  static void DeclareFields(Fields<FilterChipFocus> f) {
    f.Field("focusObj", &FilterChipFocus::focusObj).Field("growTo", &FilterChipFocus::growTo);
  }

  void Awake() override;
  // A chip hidden while focused does not keep its ring for when it shows again.
  void OnDisable() override;
  void OnEnterObj() override;
  void OnExitobj() override;
  bool Focused() const { return focused_; }
  bool OwnsFocusLook() const override { return true; }
  // The ring, or the chip control's own highlight element: either looks like the focus, so the
  // chosen chip of a line shows neither (its `selectedMark` is its look) unless it is focused.
  bool FocusLookShown() const override;

 private:
  ScaleTweenSlot scale_;
  bool focused_ = false;
};

// A toggle of a filter line (area, year, cost, initials) with the chip's focus look.
class Mirel_FilterToggle : public Mirel_Toggle {
  MIREL_BEHAVIOUR(Mirel_FilterToggle)
 public:
  static void DeclareFields(Fields<Mirel_FilterToggle> f) { Mirel_Toggle::DeclareFields(f); }

  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;
  // The chip's ring; the toggle's active element is its selected look.
  bool HighlightShown() const override;
};

}  // namespace mirel
