#pragma once
// The base of every cursor-aware control: a behaviour that implements the pointer protocol.
// Enter and exit do nothing here; a click raises OnClickEvent with the pointer position when it
// has listeners. Subclasses (the buttons, toggles and tiles of the pages) override the three
// operations; `isOn` is their selected state.
//
// Find the handler of an element with node.GetComponent<BasePointerHandler>(): the cursor's
// hover test and the focus managers do so.

#include "input/IMirelPointerHandler.h"
#include "input/LongPressEvent.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

// An event with one 2D point (the listeners of a control's click).
using PointEvent = LongPressEvent;

class BasePointerHandler : public Behaviour, public IMirelPointerHandler {
  MIREL_BEHAVIOUR(BasePointerHandler)
 public:
  bool isOn = false;
  PointEvent OnClickEvent;

  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;
  void OnPointerClick(Vec2 v2) override;

  // Whether the control's focus highlight shows on the display now: its frame, ring or mask
  // graphic, active in the scene. A selected mark of its own (a chosen tab's) is not a highlight.
  // A page shows exactly one at a time; a bare area without a highlight says false.
  virtual bool HighlightShown() const { return false; }
};

}  // namespace mirel
