#pragma once
// The input of one frame, read by the product: touches on the phone's screen (the touchpad),
// the primary pointer in the mouse style, and keys.
//
// BeginFrame turns the raw events queued since the previous frame (pushed, or drained from the
// sources) into this frame's state, which then stays fixed for the whole frame:
//   - a finger that went down is Began (delta zero); one that lifted is Ended (Canceled when the
//     system took it); one held that moved is Moved, one held still is Stationary. Ended fingers
//     are gone the frame after.
//   - each finger (and each key) changes state at most once per frame: a down and an up within
//     one frame show as down in this frame and up in the next, so no press is ever lost. Later
//     events of that finger or key wait for the next frame too (so do moves after a down or an
//     up of the same frame: a touch begins where the finger went down).
//   - the primary pointer is the oldest finger down: GetMouseButtonDown(0) in the frame it began,
//     GetMouseButton(0) while it is held (its Ended frame excluded), GetMouseButtonUp(0) in the
//     frame it ended. MousePosition() is its position, or the last pointer position when no finger
//     is down (hovering moves also count).
//   - keys by name: GetKeyDown in the frame pressed, GetKey while held, GetKeyUp in the frame
//     released; repeats of a held key are ignored. The back key is "Escape"; "Backspace" counts
//     as the back key too, except while a text field takes the typing (SetTextEntry).
//   - text typed on a keyboard arrives as Text events; TypedText() is what arrived this frame
//     (UTF-8, in order), for the focused text field.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"
#include "platform/input/Touch.h"

namespace mirel {

inline constexpr std::string_view kBackKey = "Escape";
inline constexpr std::string_view kBackspaceKey = "Backspace";

class Input {
 public:
  Input();
  ~Input();

  // Sources are not owned; remove a source before it is destroyed.
  void AddSource(InputSource* source);
  void RemoveSource(InputSource* source);
  // Queues an event for the next BeginFrame.
  void Push(InputEvent event);

  void BeginFrame(float dt);

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range: logged, and a default touch is returned.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches_; }

  // Only button 0 (the primary pointer) exists; other buttons are never pressed.
  bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
  bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
  Vec2 MousePosition() const { return mousePosition_; }

  bool GetKeyDown(std::string_view name) const;
  bool GetKey(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool BackPressed() const { return GetKeyDown(kBackKey) || (!textEntry_ && GetKeyDown(kBackspaceKey)); }

  // Text typed this frame (empty when none).
  const std::string& TypedText() const { return typed_; }
  // A text field has the typing: Backspace then deletes instead of going back. Set by the field
  // that has the focus, cleared when it loses it.
  void SetTextEntry(bool on) { textEntry_ = on; }
  bool TextEntry() const { return textEntry_; }

  // Cancels every finger and releases every key at the next frame (the window lost focus).
  void CancelAll();

 private:
  struct Finger {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 previous;
    bool edge = false;  // went down or up this frame
  };
  struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool edge = false;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Finger* FindFinger(int id);
  // False when the event must wait for the next frame.
  bool ApplyPointer(const InputEvent& e);
  bool ApplyKey(const InputEvent& e);

  std::vector<InputSource*> sources_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> carried_;
  std::vector<Finger> fingers_;  // in the order they went down
  std::vector<Touch> touches_;
  std::unordered_map<std::string, KeyState, KeyHash, std::equal_to<>> keys_;
  Vec2 mousePosition_;
  bool mouseDown_ = false;
  bool mouseHeld_ = false;
  bool mouseUp_ = false;
  std::string typed_;
  bool textEntry_ = false;
};

}  // namespace mirel
