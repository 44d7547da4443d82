#pragma once
// The video's own tap area: a tap on the picture (a cursor click on it) goes to the video control
// panel's tap handling (single: the overlay, double: pause / play). The movie screen listens to
// its OnClickEvent.

#include "input/BasePointerHandler.h"

namespace mirel {

class UI_VideoTapArea : public BasePointerHandler {
  MIREL_BEHAVIOUR(UI_VideoTapArea)
};

}  // namespace mirel
