#pragma once
// Something that produces raw input: the desktop window, a gesture script. The input model
// drains every source at the start of each frame.

#include <vector>

#include "platform/input/InputEvent.h"

namespace mirel {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that arrived since the previous call, oldest first.
  virtual void Drain(std::vector<InputEvent>& out) = 0;
};

}  // namespace mirel
