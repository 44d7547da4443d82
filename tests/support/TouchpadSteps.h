#pragma once
// Test helper shared by every test folder: the touchpad as the focus managers hear it. A swipe
// step (TouchX right +1 / left -1, TouchY up +1 / down -1) or a tap (TouchClick) goes on the
// engine's bus, then one frame is stepped, as when the phone's recogniser fires.
//
//   SwipeStep(stack, +1, 0);  // one step right
//   TapStep(stack);
//
// `Stack` is anything with an `engine` member and Frames(int) (tests/shell/ShellStack.h).

#include "core/MsgKey.h"

namespace mirel {

template <class Stack>
void SwipeStep(Stack& stack, int dx, int dy) {
  if (dx) MsgKey::Send(stack.engine.Bus(), MsgKey::TouchX, dx);
  if (dy) MsgKey::Send(stack.engine.Bus(), MsgKey::TouchY, dy);
  stack.Frames(1);
}

template <class Stack>
void TapStep(Stack& stack) {
  MsgKey::Send(stack.engine.Bus(), MsgKey::TouchClick);
  stack.Frames(1);
}

}  // namespace mirel
