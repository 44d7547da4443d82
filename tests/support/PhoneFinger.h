#pragma once
// Test helper shared by every test folder: the finger and the keyboard of the phone as a form
// sees them. A tap puts the finger on the middle of a node (its display rect), steps a frame,
// lifts it and steps another; typed text arrives in one frame.
//
//   TapMiddle(engine, *form->FindChild("Card/GetCode"));
//   TypeKeys(engine, "13912345678");

#include <string>

#include "platform/input/Input.h"
#include "platform/scene/Node.h"

namespace mirel {

template <class EngineLike>
void TapMiddle(EngineLike& engine, const Node& node, float frameSeconds = 1.0f / 60) {
  const Rect r = node.WorldRect();
  const Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
  engine.GetInput().Push(InputEvent::Down(middle));
  engine.Step(frameSeconds);
  engine.GetInput().Push(InputEvent::Up(middle));
  engine.Step(frameSeconds);
}

template <class EngineLike>
void TypeKeys(EngineLike& engine, const std::string& text, float frameSeconds = 1.0f / 60) {
  engine.GetInput().Push(InputEvent::Typed(text));
  engine.Step(frameSeconds);
}

}  // namespace mirel
