#pragma once
// The desktop portal's run: opens the displays (windows, or offscreen when headless or when the
// machine has no display), builds the scene (the boot screen, or one layout with --preview),
// plays the sounds and the gesture script, steps the frames and writes the screenshots.

#include "app/Settings.h"

namespace mirel {

class Portal {
 public:
  // Returns the process exit code: 0 on success, 1 when the run could not start.
  static int Run(Settings settings);
};

}  // namespace mirel
