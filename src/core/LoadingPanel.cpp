#include "core/LoadingPanel.h"

#include <cmath>

namespace mirel {

void LoadingPanel::Update(float dt) {
  Node* target = icon ? icon.Get() : NodePtr();
  if (!target) return;
  // About the axis pointing away from the viewer (z); kept in [0, 360) so it never drifts.
  float z = std::fmod(target->localRotation.z + speed * dt, 360.0f);
  if (z < 0) z += 360.0f;
  target->localRotation.z = z;
}

}  // namespace mirel
