/*
 * Translates SDL mouse, key and text events into the phone's input queue. HandleEvent updates the
 * finger, appends the events and counts presses, releases and back keys. Drain, TakeEdges and
 * TakeBack each empty their own part of that state, so reading one leaves the others as they are.
 * Moves and releases matter only after an accepted press has put the finger down.
 */
#include "platform/render/PhonePointer.h"

#include <algorithm>
#include <string>

#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace mirel {

PhonePointer::PhonePointer(uint32_t windowId, Vec2 phoneSize, std::function<Vec2(Vec2)> toLogical)
    : windowId_(windowId), size_(phoneSize), toLogical_(std::move(toLogical)) {}

Vec2 PhonePointer::ToPhone(int x, int y) const {
  Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  // Without a converter the window coordinates are used as logical pixels.
  if (toLogical_) p = toLogical_(p);
  // A drag can leave the window while the button is held, so the point is kept on the last pixel
  // inside. The size must be at least 1 by 1, because clamp needs its bounds in order.
  p.x = std::clamp(p.x, 0.0f, size_.x - 1);
  p.y = std::clamp(p.y, 0.0f, size_.y - 1);
  // With a height of 800, the top row 0 becomes 799 and the bottom row 799 becomes 0.
  return {p.x, size_.y - 1 - p.y};  // origin bottom-left, y up
}

bool PhonePointer::HandleEvent(const SDL_Event& e) {
  auto mine = [&](uint32_t id) { return windowId_ == 0 || id == windowId_; };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (!mine(e.button.windowID) || e.button.button != SDL_BUTTON_LEFT) return false;
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // touch screens send real touches too
      finger_.down = true;
      finger_.position = ToPhone(e.button.x, e.button.y);
      ++edges_.presses;
      events_.push_back(InputEvent::Down(finger_.position));
      Log::Debug("phone: finger down at ({}, {})", finger_.position.x, finger_.position.y);
      return true;
    case SDL_MOUSEMOTION:
      // A mouse that moves with no button down is only hovering, which a finger cannot do.
      if (!mine(e.motion.windowID) || !finger_.down) return false;
      finger_.position = ToPhone(e.motion.x, e.motion.y);
      events_.push_back(InputEvent::Move(finger_.position));
      return true;
    case SDL_MOUSEBUTTONUP:
      // A release is ignored when its press was not accepted or Lift has already ended the touch,
      // so one press does not end twice.
      if (!mine(e.button.windowID) || e.button.button != SDL_BUTTON_LEFT || !finger_.down) return false;
      finger_.position = ToPhone(e.button.x, e.button.y);
      finger_.down = false;
      ++edges_.releases;
      events_.push_back(InputEvent::Up(finger_.position));
      Log::Debug("phone: finger up at ({}, {})", finger_.position.x, finger_.position.y);
      return true;
    case SDL_KEYDOWN:
      // Holding a key makes SDL repeat the event; only the first one counts as a press.
      if (e.key.repeat) return false;
      if (e.key.keysym.sym == SDLK_BACKSPACE) {
        // The back key, unless a text field takes the typing (Input::BackPressed decides).
        ++back_;
        events_.push_back(InputEvent::KeyDown(std::string(kBackspaceKey)));
        events_.push_back(InputEvent::KeyUp(std::string(kBackspaceKey)));
        return true;
      }
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        ++back_;
        // The phone's back key, pressed and released (the input model spreads them over frames).
        events_.push_back(InputEvent::KeyDown(std::string(kBackKey)));
        events_.push_back(InputEvent::KeyUp(std::string(kBackKey)));
        Log::Debug("phone: back key");
        return true;
      }
      return false;
    case SDL_TEXTINPUT:
      // The keyboard types into the focused field of the phone's form.
      events_.push_back(InputEvent::Typed(e.text.text));
      return true;
    case SDL_WINDOWEVENT:
      if (mine(e.window.windowID) && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        Lift();
        return true;
      }
      return false;
    default:
      return false;
  }
}

PhonePointer::Edges PhonePointer::TakeEdges() {
  Edges e = edges_;
  edges_ = {};
  return e;
}

bool PhonePointer::TakeBack() {
  // Presses are counted rather than flagged, so two between calls give true twice.
  if (back_ == 0) return false;
  --back_;
  return true;
}

void PhonePointer::Lift() {
  // Losing the focus with no finger down must not report a release that had no press.
  if (!finger_.down) return;
  finger_.down = false;
  ++edges_.releases;
  events_.push_back(InputEvent::Cancel(finger_.position));
}

void PhonePointer::Drain(std::vector<InputEvent>& out) {
  // Appends, so events already gathered in the list stay in front.
  out.insert(out.end(), events_.begin(), events_.end());
  events_.clear();
}

}  // namespace mirel
