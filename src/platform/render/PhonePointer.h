#pragma once
// The phone's touch screen on the desktop: the mouse over the phone window is the finger. A
// press puts the finger down, dragging moves it, releasing lifts it; holding the button without
// moving keeps it down and still. Positions are phone-screen pixels with the origin bottom-left
// and y up. Escape and Backspace are the phone's back key.
//
// It is an InputSource: fed SDL events (Displays does), it queues the finger's down, move and up
// events and the back key ("Escape") for the engine's Input, which makes the frame's touches of
// them (a finger held still there is Stationary).
//   input.AddSource(&displays.Pointer());

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "platform/input/InputSource.h"
#include "platform/math/Vector.h"

namespace mirel {

struct FingerState {
  bool down = false;
  Vec2 position;    // phone pixels, origin bottom-left
};

class PhonePointer : public InputSource {
 public:
  // `windowId`: the phone window (0 accepts events of any window, for headless tests).
  // `toLogical`: window coordinates to logical pixels with the origin top-left.
  PhonePointer(uint32_t windowId, Vec2 phoneSize, std::function<Vec2(Vec2)> toLogical = {});

  // True when the event was the finger's or the back key's.
  bool HandleEvent(const SDL_Event& event);

  // Appends the events since the previous call, oldest first.
  void Drain(std::vector<InputEvent>& out) override;

  FingerState Finger() const { return finger_; }
  // Presses and releases seen since the last TakeEdges: a click faster than a frame still shows.
  struct Edges {
    int presses = 0;
    int releases = 0;
  };
  Edges TakeEdges();
  // True once per press of the back key.
  bool TakeBack();
  // The finger is taken away (a cancel, not a click) when the window loses the focus.
  void Lift();

 private:
  Vec2 ToPhone(int x, int y) const;
  uint32_t windowId_;
  Vec2 size_;
  std::function<Vec2(Vec2)> toLogical_;
  FingerState finger_;
  Edges edges_;
  int back_ = 0;
  std::vector<InputEvent> events_;
};

}  // namespace mirel
