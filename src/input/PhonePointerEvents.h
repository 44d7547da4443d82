#pragma once
// Pointer notifications for the controls on the phone's own screen (the lock screen's
// hold-to-activate button, the login form): the primary finger acts on the front-most element
// under it, in both input modes.
//
//   finger down   the element under it gets enter, then down
//   finger moves  onto another element: exit to the one left, then enter to the new one
//   finger lifts  the pressed element gets up; a click when the finger lifts over the element it
//                 went down on; the element under the finger gets exit
//   cancelled     (the system took the finger) up and exit, no click
//
// Receivers are the enabled components of the element (IMirelPointerHandler for enter, exit and
// click; IPointerPressHandler for down and up). Put one on the phone canvas; it hit-tests the
// canvas it sits on.

#include "platform/math/Vector.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class Input;

class PhonePointerEvents : public Behaviour {
  MIREL_BEHAVIOUR(PhonePointerEvents)
 public:
  void Update(float dt) override;
  void OnDisable() override;

  // One frame with the given input (Update passes the engine's).
  void Tick(const Input& input);

  Node* Hovered() const { return hovered_.Get(); }
  Node* Pressed() const { return pressed_.Get(); }

 private:
  Node* FrontMost(Vec2 point);
  void Hover(Node* node, Vec2 point);
  void Finish(Vec2 point, bool lifted);

  NodeHandle hovered_;
  NodeHandle pressed_;
  int fingerId_ = -1;  // the finger being followed, -1 for none
};

}  // namespace mirel
