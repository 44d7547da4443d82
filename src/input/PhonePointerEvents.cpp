/*
 * Follows one finger from touch to lift and turns its phases into notifications on the front-most
 * node. Tick picks the touch, then Hover and Finish deliver through SendPointer. fingerId_,
 * hovered_ and pressed_ carry the press from frame to frame.
 */
#include "input/PhonePointerEvents.h"

#include "input/PointerDispatch.h"
#include "platform/input/Input.h"
#include "platform/scene/HitTest.h"

namespace mirel {

void PhonePointerEvents::Update(float) {
  if (Input* input = Services().input) Tick(*input);
}

void PhonePointerEvents::OnDisable() {
  // Switched off mid-press: the elements are let go as if the finger had been taken away.
  if (fingerId_ >= 0) Finish({}, false);
}

Node* PhonePointerEvents::FrontMost(Vec2 point) {
  auto hits = Raycast(*GetNode().TreeRoot(), point);
  return hits.empty() ? nullptr : hits.front().node;
}

void PhonePointerEvents::Hover(Node* node, Vec2 point) {
  Node* current = hovered_.Get();
  if (node == current) return;
  hovered_.Reset();
  if (current) SendPointer(*current, PointerNotification::Exit, point);
  // The Exit receiver may have destroyed the new node, so it is tested again before Enter.
  if (!node || node->IsDestroyed()) return;
  hovered_ = node->Handle();
  SendPointer(*node, PointerNotification::Enter, point);
}

void PhonePointerEvents::Finish(Vec2 point, bool lifted) {
  Node* pressed = pressed_.Get();
  // The press is cleared before Up goes out: a receiver that disables this component then finds
  // fingerId_ at -1, and OnDisable does not finish the press twice.
  pressed_.Reset();
  fingerId_ = -1;
  if (pressed) SendPointer(*pressed, PointerNotification::Up, point);
  // Up may have destroyed or covered the node, so the hit test is made afresh after it.
  if (lifted && pressed && !pressed->IsDestroyed() && FrontMost(point) == pressed)
    SendPointer(*pressed, PointerNotification::Click, point);
  Hover(nullptr, point);
}

void PhonePointerEvents::Tick(const Input& input) {
  const Touch* touch = nullptr;
  for (const Touch& t : input.Touches()) {
    // While a finger is followed only its id matches; otherwise a touch must be in Began, so one
    // already resting on the screen starts nothing.
    if (fingerId_ >= 0 ? t.fingerId == fingerId_ : t.phase == TouchPhase::Began) {
      touch = &t;
      break;
    }
  }
  if (!touch) {
    if (fingerId_ >= 0) Finish(input.MousePosition(), false);  // the followed finger is gone
    return;
  }
  const Vec2 point = touch->position;
  switch (touch->phase) {
    case TouchPhase::Began: {
      fingerId_ = touch->fingerId;
      Node* node = FrontMost(point);
      Hover(node, point);
      if (node && !node->IsDestroyed()) {
        pressed_ = node->Handle();
        SendPointer(*node, PointerNotification::Down, point);
      }
      break;
    }
    case TouchPhase::Moved:
      // pressed_ is left alone, so a finger that slides off and comes back can still click.
      Hover(FrontMost(point), point);
      break;
    case TouchPhase::Stationary:
      break;
    case TouchPhase::Ended:
      Finish(point, true);
      break;
    case TouchPhase::Canceled:
      Finish(point, false);
      break;
  }
}

}  // namespace mirel
