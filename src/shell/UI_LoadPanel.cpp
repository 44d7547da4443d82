#include "shell/UI_LoadPanel.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace mirel {

Node* UI_LoadPanel::Target() const { return icon ? icon.Get() : NodePtr(); }

void UI_LoadPanel::OnEnable() {
  if (Node* t = Target()) t->localRotation = {0, 0, 0};
}

void UI_LoadPanel::Update(float dt) {
  Node* t = Target();
  if (!t) return;
  // Kept within one turn on the side it turns to: (-360, 0] backwards, [0, 360) forwards.
  float z = std::fmod(t->localRotation.z + speed * dt, 360.0f);
  if (speed < 0 && z > 0) z -= 360.0f;
  if (speed >= 0 && z < 0) z += 360.0f;
  t->localRotation.z = z;
}

}  // namespace mirel
