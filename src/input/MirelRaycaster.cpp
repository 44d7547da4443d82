/*
 * Turns a single finger on the phone into a cursor on the glasses display, with hover, press,
 * click and long press. Update hands the input to Tick, which lets HandleTouch see a frame only in
 * cursor mode and with exactly one touch. Moves shift the cursor and PointPos together, and hit
 * tests use PointPos, while press and long-press handlers get the finger's phone position. The
 * element found on touch down is kept in firstObj, for the lift to compare with.
 */
#include "input/MirelRaycaster.h"

#include "core/PortalContext.h"
#include <algorithm>

#include "input/PointerDispatch.h"
#include "input/UI_TouchPad.h"
#include "platform/engine/Services.h"
#include "platform/image/NamedPictures.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/TimerService.h"

namespace mirel {

MirelRaycaster::~MirelRaycaster() {
  if (Instance == this) Instance = nullptr;
}

void MirelRaycaster::Awake() {
  if (Instance && Instance != this) {
    Log::Error("MirelRaycaster: a second raycaster on {} replaces the one on {}", GetNode().Path(),
               Instance->GetNode().Path());
  }
  Instance = this;
  PortalOf(*this).raycaster = this;
  isRayModel = !IsLockScreen;
  PointPos = {DisplayWidth / 2.0f, DisplayHight / 2.0f};
  OffsetY = 0;
}

void MirelRaycaster::Start() {
  if (!M_Canvas) M_Canvas = NodeRef(GetNode().TreeRoot());
}

// Both references are cleared only while they still name this object, so destroying a replaced
// raycaster leaves its successor registered.
void MirelRaycaster::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (PortalOf(*this).raycaster == this) PortalOf(*this).raycaster = nullptr;
}

void MirelRaycaster::Update(float dt) {
  // Pages added later are drawn over earlier children: the cursor keeps its place in front.
  if (Node* cursor = m_newCursor.Get()) {
    // The last-child test avoids reordering the children on frames when the cursor is already in
    // front.
    if (Node* parent = cursor->Parent(); parent && parent->Child(parent->ChildCount() - 1) != cursor)
      cursor->SetAsLastSibling();
  }
  if (Input* input = Services().input) Tick(*input, dt);
}

bool MirelRaycaster::CursorModeUsable() const {
  if (IsLockScreen) return false;
  // Without a display source two displays are assumed; any count other than two turns cursor mode
  // off.
  const int displays = DisplayCountSource ? DisplayCountSource() : 2;
  return displays == 2;
}

void MirelRaycaster::Tick(const Input& input, float dt) {
  if (!CursorModeUsable()) return;
  // Active sets isActive at once, so its delayed part is scheduled once and not again on each
  // frame of the delay.
  if (!isActive) Active();
  if (input.TouchCount() != 1) return;  // none, or several fingers: the frame is ignored
  HandleTouch(input.Touches().front(), dt);
}

void MirelRaycaster::HandleTouch(const Touch& touch, float dt) {
  const Vec2 finger = touch.position;
  UI_TouchPad* pad = M_TouchPad.Get();
  if (pad) pad->SyncTouchPoint(finger);
  // A long press whose lift went unseen (the mode changed meanwhile) does not carry over.
  if (touch.phase == TouchPhase::Began) isLongPress = false;
  // Raised before the phase is handled, so a long press starting in one frame gets its first
  // repeat in the next, and the lifting frame gets a repeat followed by the end event.
  if (isLongPress) GlobalLongPressEvent.Raise(finger);

  // A press that went down in focus mode (or a second finger left alone after the first lifted)
  // is not this recogniser's press: it only moves the cursor.
  if (pressSeen_ && touch.fingerId != pressFinger_) pressSeen_ = false;
  // Without a press of its own, a Began may still start one and a Moved still steers the cursor; a
  // resting finger does nothing, and a lift or cancel only clears the touch display and the delta.
  if (touch.phase != TouchPhase::Began && touch.phase != TouchPhase::Moved && !pressSeen_) {
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      if (pad) pad->HideTouchPoint();
      TouchDelta = {0, 0};
    }
    return;
  }
  switch (touch.phase) {
    case TouchPhase::Began:
      pressSeen_ = true;
      pressFinger_ = touch.fingerId;
      downPos = Vec3(finger);
      downDurationTime = 0;
      FingerDown_One(finger);
      break;
    case TouchPhase::Moved:
      // Any movement restarts the hold time but leaves downPos alone: 0.3 s of rest, one Moved
      // frame and 0.2 s more count as 0.2 s, while the distance is still measured from the first
      // contact.
      downDurationTime = 0;
      TouchDelta = touch.deltaPosition;
      SetNewCursorPos(TouchDelta);
      CheckPointerHandler(PointPos);
      break;
    case TouchPhase::Stationary: {
      TouchDelta = {0, 0};  // a resting finger moved nothing this frame
      downDurationTime += dt;
      const Vec2 offset = finger - downPos.XY();
      // Both limits are strict, and isLongPress keeps the start event from being raised again
      // while the finger stays down.
      if (!isLongPress && offset.Length() < LongPressDistance && downDurationTime > LongPressTime) {
        GlobalLongPressStartEvent.Raise(finger);
        isLongPress = true;
      }
      break;
    }
    case TouchPhase::Ended:
      pressSeen_ = false;
      if (pad) pad->HideTouchPoint();
      downDurationTime = 0;
      TouchDelta = {0, 0};
      // A lift that ends a long press skips FingerUp_One and so can never become a click.
      if (isLongPress) {
        GlobalLongPressEndEvent.Raise(finger);
        isLongPress = false;
      } else {
        FingerUp_One(finger);
      }
      break;
    case TouchPhase::Canceled:
      ReleaseAfterCancel(finger);
      break;
  }
}

void MirelRaycaster::ReleaseAfterCancel(Vec2 position) {
  // The system took the finger away: no click. A long press under way still ends, so that its
  // listener (the return menu) is not left open and the next press does not start as a hold.
  pressSeen_ = false;
  if (UI_TouchPad* pad = M_TouchPad.Get()) pad->HideTouchPoint();
  downDurationTime = 0;
  TouchDelta = {0, 0};
  if (Node* target = firstObj.Get()) SendPointer(*target, PointerNotification::Up, position);
  firstObj.Reset();
  if (isLongPress) {
    // Cleared before the event, so a listener that leads back into this method does not raise a
    // second end.
    isLongPress = false;
    GlobalLongPressEndEvent.Raise(position);
  }
}

// Without a scene or clock the time stays 0, so every press then has a measured length of 0 s.
float MirelRaycaster::Now() const {
  const Clock* clock = HasScene() ? Services().clock : nullptr;
  return clock ? static_cast<float>(clock->Time()) : 0.0f;
}

Node* MirelRaycaster::GlassesCanvas() {
  if (Node* canvas = M_Canvas.Get()) return canvas;
  if (!NodePtr()) return nullptr;
  Node* root = GetNode().TreeRoot();
  M_Canvas = NodeRef(root);
  return root;
}

// Creates the cursor on first need, and again when the handle no longer resolves; returns null
// without a canvas or scene, which callers must check.
Node* MirelRaycaster::NewCursor() {
  if (Node* cursor = m_newCursor.Get()) return cursor;
  Node* canvas = GlassesCanvas();
  if (!canvas || !HasScene()) return nullptr;
  Node* cursor = Node::Create("newCursor", canvas);
  cursor->anchorMin = cursor->anchorMax = {0, 0};  // anchored at the bottom-left: display pixels
  cursor->pivot = {0.5f, 0.5f};
  cursor->sizeDelta = CursorSize;
  cursor->SetActive(false);  // shown when cursor mode is ready (Active) or asked for
  auto* image = cursor->AddComponent<Image>();
  image->raycastTarget = false;  // the hit test sees what lies under the cursor, never the cursor
  if (Pictures) {
    if (auto picture = Pictures->Find(kNewCursorPicture)) image->SetSprite(std::move(picture), kNewCursorPicture);
  }
  M_CursorCanvas = cursor->AddComponent<OpacityGroup>();
  M_CursorCanvas->blocksRaycasts = false;
  cursor->anchoredPosition = PointPos;
  m_newCursor = cursor->Handle();
  return cursor;
}

// Reads the position without creating a cursor; PointPos stands in until there is one.
Vec2 MirelRaycaster::CursorPosition() const {
  if (Node* cursor = m_newCursor.Get()) return cursor->anchoredPosition;
  return PointPos;
}

void MirelRaycaster::SetCursorPosition(Vec2 position) {
  if (Node* cursor = NewCursor()) cursor->anchoredPosition = position;
}

void MirelRaycaster::Active() {
  isActive = true;
  TimerService* timers = HasScene() ? Services().timers : nullptr;
  auto ready = [this] {
    // Only in cursor mode: a playback screen left within the delay leaves no cursor over the
    // browsing pages.
    if (Node* cursor = NewCursor()) cursor->SetActive(!IsLockScreen);
    if (ShowTouchPad) {
      ShowTouchPad();
    } else {
      Log::Error("MirelRaycaster: no ShowTouchPad hook; the touchpad screen is not shown");
    }
  };
  // Without a timer service the same steps run before Active returns.
  if (timers) {
    timers->After(Owner(), ActiveDelay, ready);
  } else {
    ready();
  }
}

float MirelRaycaster::ClampPos(float v, float min, float max) { return std::clamp(v, min, max); }

// Moves the cursor by the finger's delta plus the head turn in x, kept within the display; while
// isDownVideoSlider is set, y stays put. OffsetY keeps what the vertical clamp took away: from y
// 10 with a delta of -30 the wanted y is -20, the cursor stops at 0 and OffsetY becomes 20. Past
// the top edge it is negative.
void MirelRaycaster::SetNewCursorPos(Vec2 delta) {
  const Vec2 cursor = CursorPosition();
  const float turn = HeadTurnDeltaX ? HeadTurnDeltaX() : 0.0f;
  const float wantedX = cursor.x + delta.x + turn;
  const float wantedY = isDownVideoSlider ? cursor.y : cursor.y + delta.y;
  const Vec2 next{ClampPos(wantedX, 0, DisplayWidth), ClampPos(wantedY, 0, DisplayHight)};
  SetCursorPosition(next);
  PointPos = next;
  OffsetY = next.y - wantedY;
}

// Replaces the caller's list with the current hits, front-most first. Hover and press pass
// separate lists, so a hover test does not overwrite the hits of a press.
Node* MirelRaycaster::FrontMost(Vec2 point, std::vector<Hit>& into) {
  Node* canvas = GlassesCanvas();
  into = canvas ? Raycast(*canvas, point) : std::vector<Hit>{};
  return into.empty() ? nullptr : into.front().node;
}

void MirelRaycaster::CheckPointerHandler(Vec2 pointer) {
  Node* hit = FrontMost(pointer, pointerEnterList);
  Node* current = pointerAtObject.Get();
  if (hit == current) return;
  // Forgotten before Exit is sent, so a handler that causes another check cannot make the same
  // element exit twice.
  pointerAtObject.Reset();
  if (current) SendPointer(*current, PointerNotification::Exit, pointer);
  if (!hit || hit->IsDestroyed()) return;  // an exit handler may have removed it
  pointerAtObject = hit->Handle();
  Log::Debug("OnPointerEnter:{}", hit->Name());
  SendPointer(*hit, PointerNotification::Enter, pointer);
}

bool MirelRaycaster::CheckGuiRaycastObjects() { return FrontMost(PointPos, raycastList) != nullptr; }

// The press target is what lies under the cursor, not under the finger; the finger position is
// only passed along and kept for measuring travel.
void MirelRaycaster::FingerDown_One(Vec2 pos) {
  startTime = Now();
  startPos = pos;
  firstObj.Reset();
  if (CheckGuiRaycastObjects()) {
    Node* target = raycastList.front().node;
    firstObj = target->Handle();
    SendPointer(*target, PointerNotification::Down, pos);
  }
}

void MirelRaycaster::FingerUp_One(Vec2 pos) {
  Node* pressed = firstObj.Get();
  firstObj.Reset();
  // The pressed element gets its Up first, wherever the cursor is now and whether or not a click
  // follows.
  if (pressed) SendPointer(*pressed, PointerNotification::Up, pos);
  if (IsMinVideo) {
    // In this mode a lift reports vertical finger travel in place of a click: down at y 300 and up
    // at y 420 gives 120, positive for upwards.
    OnTouchDeltaEvent.Raise(pos.y - startPos.y);
    return;
  }
  // The Up handler may have destroyed the element or changed the page, so both are checked again;
  // this test also refills raycastList, which the next line reads.
  if (!pressed || pressed->IsDestroyed() || !CheckGuiRaycastObjects()) return;
  if (raycastList.front().node != pressed) return;  // the cursor left the press target
  const bool quick = Now() - startTime <= ClickSeconds;
  // Straight-line distance from the first contact: a finger that ended 30 to the right and 40 up
  // has moved 50.
  const bool near = (pos - downPos.XY()).Length() < ClickDistance;
  if (quick && near) SendPointer(*pressed, PointerNotification::Click, pos);
}

// Registering twice has no effect. The listeners hold the bare pointer, so a handler must be
// removed before it is destroyed.
void MirelRaycaster::RegisterListen(ILongPressHandler* handler) {
  if (!handler || IsListening(handler)) return;
  GlobalLongPressStartEvent.Add(handler, [handler](Vec2 p) { handler->OnLongPressStat(p); });
  GlobalLongPressEvent.Add(handler, [handler](Vec2 p) { handler->OnLongPress(p); });
  GlobalLongPressEndEvent.Add(handler, [handler](Vec2 p) { handler->OnLongPressEnd(p); });
}

void MirelRaycaster::RemoveListen(ILongPressHandler* handler) {
  if (!handler) return;
  // The key is the address of the ILongPressHandler part, the same one RegisterListen stored; in a
  // class with several bases it can differ from the object's own address.
  GlobalLongPressStartEvent.Remove(static_cast<const void*>(handler));
  GlobalLongPressEvent.Remove(static_cast<const void*>(handler));
  GlobalLongPressEndEvent.Remove(static_cast<const void*>(handler));
}

bool MirelRaycaster::IsListening(const ILongPressHandler* handler) const {
  // One event can answer for all three, since they are added and removed together.
  return GlobalLongPressStartEvent.Has(handler);
}

// Forgets the hovered element without sending Exit, so the next move sends Enter again even if the
// same element is under the cursor.
void MirelRaycaster::OnUiChanged() {
  ++uiChanges_;
  pointerAtObject.Reset();
}

void MirelRaycaster::OnReturnPanelChanged(bool show) {
  Log::Debug("OnReturnPanelChanged:{}", show);
  if (Node* cursor = m_newCursor.Get()) cursor->SetActive(show && !IsLockScreen);
}

// Changes only the opacity: the node stays as active as it was and hit tests go on. Nothing is
// created when there is no cursor yet.
void MirelRaycaster::ShowRayIcon(bool show) {
  if (m_newCursor) {
    if (OpacityGroup* group = M_CursorCanvas.Get()) group->alpha = show ? 1.0f : 0.0f;
  }
  Log::Debug("ShowRayIcon:{}", show);
}

void MirelRaycaster::SetCursorPos(Vec3 v3) {
  // Only x is taken from the argument. The next finger move continues from here, because
  // SetNewCursorPos starts from the node's position.
  if (Node* cursor = m_newCursor.Get()) cursor->anchoredPosition = {v3.x, 200};
}

// Creates the cursor when needed and, unlike OnReturnPanelChanged, does not consult IsLockScreen.
void MirelRaycaster::ShowORHideNewCursor(bool isShow) {
  if (Node* cursor = NewCursor()) cursor->SetActive(isShow);
  if (UI_TouchPad* pad = M_TouchPad.Get()) {
    if (isShow) {
      pad->ShowTouchPoint();
    } else {
      pad->HideTouchPoint();
    }
  }
}

}  // namespace mirel
