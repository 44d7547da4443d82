#pragma once
// Raw input as a window or a gesture script delivers it, queued until the next frame begins.

#include <string>

#include "platform/math/Vector.h"

namespace mirel {

// Text: characters typed on a keyboard (UTF-8 in `key`), for the focused text field.
enum class InputEventKind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Text };

struct InputEvent {
  InputEventKind kind = InputEventKind::PointerMove;
  int fingerId = 0;   // pointer events
  Vec2 position;      // pointer events: phone pixels, origin bottom-left
  std::string key;    // key events: the key's name ("Escape", "Return", "A", ...); Text: the text

  static InputEvent Down(Vec2 p, int finger = 0) { return {InputEventKind::PointerDown, finger, p, {}}; }
  static InputEvent Move(Vec2 p, int finger = 0) { return {InputEventKind::PointerMove, finger, p, {}}; }
  static InputEvent Up(Vec2 p, int finger = 0) { return {InputEventKind::PointerUp, finger, p, {}}; }
  static InputEvent Cancel(Vec2 p, int finger = 0) { return {InputEventKind::PointerCancel, finger, p, {}}; }
  static InputEvent KeyDown(std::string name) { return {InputEventKind::KeyDown, 0, {}, std::move(name)}; }
  static InputEvent KeyUp(std::string name) { return {InputEventKind::KeyUp, 0, {}, std::move(name)}; }
  static InputEvent Typed(std::string text) { return {InputEventKind::Text, 0, {}, std::move(text)}; }
};

}  // namespace mirel
