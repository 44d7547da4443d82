#pragma once
// The portal's first screen until the product's pages exist: the product name drawn on black on
// the glasses, and the touchpad's hint on the phone.

#include "platform/scene/Scene.h"

namespace mirel {

class BootScreen {
 public:
  // Builds the screen under the roots of both canvases; returns the glasses' root node of it.
  static Node* Build(Scene& scene);
};

}  // namespace mirel
