#include "platform/input/Input.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace mirel {

Input::Input() = default;
Input::~Input() = default;

void Input::AddSource(InputSource* source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void Input::RemoveSource(InputSource* source) { std::erase(sources_, source); }

void Input::Push(InputEvent event) { queue_.push_back(std::move(event)); }

Input::Finger* Input::FindFinger(int id) {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

bool Input::ApplyPointer(const InputEvent& e) {
  Finger* f = FindFinger(e.fingerId);
  switch (e.kind) {
    case InputEventKind::PointerDown:
      if (f) {
        if (f->edge) return false;  // it lifted this frame: the new press shows next frame
        f->position = e.position;   // a second down of a held finger: a move
        return true;
      }
      fingers_.push_back(Finger{e.fingerId, TouchPhase::Began, e.position, e.position, true});
      return true;
    case InputEventKind::PointerMove:
      if (!f) {
        mousePosition_ = e.position;  // hovering
        return true;
      }
      // After a down or an up of this frame, the move belongs to the next frame: a touch begins
      // where the finger went down and ends where it lifted.
      if (f->edge) return false;
      f->position = e.position;
      return true;
    case InputEventKind::PointerUp:
    case InputEventKind::PointerCancel:
      if (!f) return true;  // an up without a down: nothing to end
      if (f->edge) return false;  // it went down this frame: the up shows next frame
      f->position = e.position;
      f->phase = e.kind == InputEventKind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      f->edge = true;
      return true;
    default:
      return true;
  }
}

bool Input::ApplyKey(const InputEvent& e) {
  if (e.key.empty()) return true;
  auto it = keys_.find(e.key);
  if (it == keys_.end()) it = keys_.emplace(e.key, KeyState{}).first;
  KeyState& k = it->second;
  if (e.kind == InputEventKind::KeyDown) {
    if (k.held) return true;  // a repeat
    if (k.edge) return false;
    k.held = k.down = k.edge = true;
  } else {
    if (!k.held) return true;
    if (k.edge) return false;
    k.held = false;
    k.up = k.edge = true;
  }
  return true;
}

void Input::BeginFrame(float dt) {
  // Fingers that ended last frame are gone; the rest start the frame where they were.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
  });
  for (auto& f : fingers_) {
    f.previous = f.position;
    f.edge = false;
  }
  for (auto it = keys_.begin(); it != keys_.end();) {
    it->second.down = it->second.up = it->second.edge = false;
    it = it->second.held ? std::next(it) : keys_.erase(it);
  }

  std::vector<InputEvent> events = std::move(carried_);
  carried_.clear();
  for (auto& e : queue_) events.push_back(std::move(e));
  queue_.clear();
  for (InputSource* s : sources_) s->Drain(events);
  typed_.clear();
  std::erase_if(events, [this](const InputEvent& e) {
    if (e.kind != InputEventKind::Text) return false;
    typed_ += e.key;
    return true;
  });

  // Events of a finger or key that must wait keep their order: once one waits, its later ones do.
  std::vector<int> waitingFingers;
  std::vector<std::string> waitingKeys;
  for (auto& e : events) {
    const bool isKey = e.kind == InputEventKind::KeyDown || e.kind == InputEventKind::KeyUp;
    bool waits = isKey ? std::find(waitingKeys.begin(), waitingKeys.end(), e.key) != waitingKeys.end()
                       : std::find(waitingFingers.begin(), waitingFingers.end(), e.fingerId) != waitingFingers.end();
    if (!waits) waits = !(isKey ? ApplyKey(e) : ApplyPointer(e));
    if (waits) {
      if (isKey)
        waitingKeys.push_back(e.key);
      else
        waitingFingers.push_back(e.fingerId);
      carried_.push_back(std::move(e));
    }
  }

  touches_.clear();
  for (auto& f : fingers_) {
    if (!f.edge) f.phase = f.position == f.previous ? TouchPhase::Stationary : TouchPhase::Moved;
    Touch t;
    t.fingerId = f.id;
    t.phase = f.phase;
    t.position = f.position;
    t.deltaPosition = f.phase == TouchPhase::Began ? Vec2{} : f.position - f.previous;
    t.deltaTime = dt;
    touches_.push_back(t);
  }

  mouseDown_ = mouseHeld_ = mouseUp_ = false;
  if (!fingers_.empty()) {
    const Finger& primary = fingers_.front();
    const bool ended = primary.phase == TouchPhase::Ended || primary.phase == TouchPhase::Canceled;
    mouseDown_ = primary.phase == TouchPhase::Began;
    mouseHeld_ = !ended;
    mouseUp_ = ended;
    mousePosition_ = primary.position;
  }
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    Log::Error("input: touch {} asked for, but {} touches this frame", index, TouchCount());
    return {};
  }
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.down;
}

bool Input::GetKey(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.held;
}

bool Input::GetKeyUp(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.up;
}

void Input::CancelAll() {
  for (const auto& f : fingers_) Push(InputEvent::Cancel(f.position, f.id));
  for (const auto& [name, k] : keys_)
    if (k.held) Push(InputEvent::KeyUp(name));
}

}  // namespace mirel
