#pragma once
// A bare clickable area: a click raises OnClickEvent with the pointer position; no highlight, no
// scale, no sound. Enter and exit do nothing.

#include "input/BasePointerHandler.h"

namespace mirel {

class Mirel_Panel : public BasePointerHandler {
  MIREL_BEHAVIOUR(Mirel_Panel)
 public:
  void OnPointerClick(Vec2 v2) override;
};

}  // namespace mirel
