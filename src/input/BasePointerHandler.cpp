/*
 * Gives controls do-nothing hover defaults and passes a click's position to OnClickEvent's
 * listeners.
 */
#include "input/BasePointerHandler.h"

namespace mirel {

void BasePointerHandler::OnPointerEnter(Vec2) {}

void BasePointerHandler::OnPointerExit(Vec2) {}

void BasePointerHandler::OnPointerClick(Vec2 v2) {
  if (OnClickEvent.Count() > 0) OnClickEvent.Raise(v2);
}

}  // namespace mirel
