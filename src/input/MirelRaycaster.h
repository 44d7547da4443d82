#pragma once
// The raycaster singleton (MirelRaycaster::Instance), on the glasses canvas: the input-mode flag,
// the long-press channel and the glasses cursor.
//
// Input mode: IsLockScreen true = focus mode (the phone is a blind touchpad of swipe steps,
// taps and long presses, see TouchCtrl), false = cursor mode (the finger steers a cursor on the
// glasses). Its initial value is a field of the raycaster (layouts may set it); isRayModel is
// set once, on Awake, to the negation of that initial value.
//
// Long-press channel: three events with the finger position in phone pixels (origin
// bottom-left, y up). The recognisers of both modes raise them:
//   GlobalLongPressStartEvent  once, when a long press is recognised
//   GlobalLongPressEvent       every frame while it lasts
//   GlobalLongPressEndEvent    once, when the finger lifts after a long press
// RegisterListen(handler) adds the handler's three operations to the three events;
// RemoveListen(handler) removes them again.
//
// Cursor mode, once per frame, only while IsLockScreen is false and exactly two displays are
// connected (DisplayCountSource):
//   - the first such frame calls Active(): ActiveDelay (2 s) later the cursor shows and the panel
//     stack is asked to show the touchpad screen (the ShowTouchPad hook);
//   - with exactly one finger down (two or more: the frame is ignored), the touchpad marker
//     follows it; Began presses (FingerDown_One), Moved moves the cursor by the finger's own
//     travel (SetNewCursorPos) and tests the hover (CheckPointerHandler), Stationary counts rest
//     time towards a long press (more than LongPressTime seconds of rest since the last movement,
//     within LongPressDistance of the press point), Ended releases (FingerUp_One) or ends the
//     long press.
//   - hover: the front-most element under the cursor gets OnPointerEnter, the one it leaves
//     OnPointerExit first; a click goes to the element under the cursor at press time when the
//     cursor is still on it at release, at most ClickSeconds after the press and with the finger
//     less than ClickDistance from where it went down. The element's receivers are its enabled
//     components with IMirelPointerHandler (BasePointerHandler and the controls); its
//     IPointerPressHandler components get OnPointerDown at the press and OnPointerUp at the
//     release (the progress handle grows while held).
//   - a finger that went down in focus mode moves the cursor but neither rests towards a long
//     press nor clicks nor flicks when it lifts;
//   - with the mini-video panel showing (IsMinVideo), a release sends no click and raises
//     OnTouchDeltaEvent with the vertical travel of the finger instead.
//
// Positions: the cursor and PointPos are glasses-display pixels (origin bottom-left, y up,
// DisplayWidth x DisplayHight); the click and long-press positions are the finger's phone pixels.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/ILongPressHandler.h"
#include "input/LongPressEvent.h"
#include "input/MulticastEvent.h"
#include "input/UI_TouchPad.h"
#include "platform/math/Vector.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/HitTest.h"

namespace mirel {

class Input;
class NamedPictures;
class OpacityGroup;
struct Touch;

class MirelRaycaster : public Behaviour {
  MIREL_BEHAVIOUR(MirelRaycaster)
 public:
  // The single instance: set on Awake, cleared when it is destroyed.
  static inline MirelRaycaster* Instance = nullptr;

  // ---- shared state ---------------------------------------------------------------------------
  static constexpr int DisplayWidth = 1920;
  static constexpr int DisplayHight = 1080;
  // The cursor's last position, in glasses-display pixels.
  static inline Vec2 PointPos{DisplayWidth / 2.0f, DisplayHight / 2.0f};
  // Clamped minus wanted cursor height after the last move: 0 inside, positive when the finger
  // pushed below the bottom edge, negative above the top edge.
  static inline float OffsetY = 0;
  // The mini-video panel shows: taps become vertical flicks (OnTouchDeltaEvent).
  static inline bool IsMinVideo = false;
  // The vertical travel of a finger released while IsMinVideo is set (phone pixels, up > 0).
  static inline MulticastEvent<float> OnTouchDeltaEvent;
  // The picture of the cursor, loaded through Pictures.
  static inline const std::string kNewCursorPicture = "ui/newCursor.png";

  ~MirelRaycaster() override;

  // ---- settings -------------------------------------------------------------------------------
  bool IsLockScreen = true;        // true: focus mode; false: cursor mode
  bool isRayModel = false;         // the application started in cursor mode
  bool isDownVideoSlider = false;  // the video slider is held (set by the slider): no vertical moves
  float LongPressTime = 0.5f;      // seconds of rest before a cursor-mode long press
  float LongPressDistance = 20;    // a resting finger closer than this to the press point
  float ClickSeconds = 0.3f;       // a release at most this long after the press clicks
  float ClickDistance = 50;        // … when the finger is closer than this to the press point
  float ActiveDelay = 2.0f;        // seconds from the first cursor-mode frame to the cursor
  Vec2 CursorSize{64, 64};

  // ---- wiring (set by the application) --------------------------------------------------------
  // The panel stack's ShowTouchPad: shows the touchpad screen on the phone.
  std::function<void()> ShowTouchPad;
  // Displays connected now (phone and glasses make two). Unset: two, as on the desktop portal.
  std::function<int()> DisplayCountSource;
  // The head-turn correction added to every horizontal cursor move (0 while unused).
  std::function<float()> HeadTurnDeltaX;
  // Where the cursor picture comes from (not owned). Unset: the cursor is a plain white square.
  NamedPictures* Pictures = nullptr;
  // The touchpad screen whose marker follows the finger.
  Ref<UI_TouchPad> M_TouchPad;

  // ---- state ----------------------------------------------------------------------------------
  NodeRef M_Canvas;                  // the glasses canvas (the root of the raycaster's tree)
  Ref<OpacityGroup> M_CursorCanvas;  // the cursor's opacity
  std::vector<Hit> raycastList;      // the last press or release hit test
  std::vector<Hit> pointerEnterList; // the last hover hit test
  bool isActive = false;
  Vec2 TouchDelta{0, 0};
  Vec3 downPos{0, 0, 0};
  bool isLongPress = false;
  float downDurationTime = 0;
  float startTime = 0;
  Vec2 startPos{0, 0};
  NodeHandle firstObj;         // the press target
  NodeHandle pointerAtObject;  // the element under the cursor (the last that got pointer-enter)

  LongPressEvent GlobalLongPressStartEvent;
  LongPressEvent GlobalLongPressEvent;
  LongPressEvent GlobalLongPressEndEvent;

  static void DeclareFields(Fields<MirelRaycaster> f) {
    f.Field("IsLockScreen", &MirelRaycaster::IsLockScreen)
        .Field("LongPressTime", &MirelRaycaster::LongPressTime)
        .Field("M_TouchPad", &MirelRaycaster::M_TouchPad);
  }

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // One frame of the cursor-mode recogniser (Update calls it with the engine's input).
  void Tick(const Input& input, float dt);

  // Adds the handler's start, hold and end operations to the three events; a handler that is
  // already registered is not added twice. Null is ignored.
  void RegisterListen(ILongPressHandler* handler);
  void RemoveListen(ILongPressHandler* handler);
  bool IsListening(const ILongPressHandler* handler) const;

  // The cursor, created on first use as the front-most child of the glasses canvas (null when the
  // raycaster is not on a scene).
  Node* NewCursor();
  bool HasCursor() const { return static_cast<bool>(m_newCursor); }
  // The element under the cursor.
  Node* GetPointObject() const { return pointerAtObject.Get(); }

  // Sets isActive; ActiveDelay seconds later shows the cursor (when still in cursor mode) and
  // the touchpad screen.
  void Active();
  // Moves the cursor by a finger delta, clamped to the display; sets PointPos and OffsetY.
  void SetNewCursorPos(Vec2 delta);
  // Hover test at a cursor position: exit to the element left, then enter to the new one.
  void CheckPointerHandler(Vec2 pointer);
  void FingerDown_One(Vec2 pos);
  void FingerUp_One(Vec2 pos);
  // Hit-tests at the cursor position into raycastList; true when anything was hit.
  bool CheckGuiRaycastObjects();
  static float ClampPos(float v, float min, float max);

  // The elements under the cursor were replaced or moved (a panel left, a list was refilled):
  // forgets the element under the cursor without an exit, so the next move enters afresh.
  void OnUiChanged();
  uint64_t UiChangeCount() const { return uiChanges_; }

  // The return menu hides the cursor while it is open (false) and allows it again when it
  // closes (true); the cursor shows only in cursor mode. Writes "OnReturnPanelChanged:" and the
  // flag to the debug log.
  void OnReturnPanelChanged(bool show);
  // Shows (opacity 1) or hides (opacity 0) the cursor without disabling it.
  void ShowRayIcon(bool show);
  // Pins the cursor at (v3.x, 200) (the video slider's handle).
  void SetCursorPos(Vec3 v3);
  // Shows or hides the cursor, and the touchpad marker with it.
  void ShowORHideNewCursor(bool isShow);

 private:
  bool CursorModeUsable() const;
  void HandleTouch(const Touch& touch, float dt);
  void ReleaseAfterCancel(Vec2 position);
  Vec2 CursorPosition() const;
  void SetCursorPosition(Vec2 position);
  Node* GlassesCanvas();
  Node* FrontMost(Vec2 point, std::vector<Hit>& into);
  float Now() const;

  NodeHandle m_newCursor;
  uint64_t uiChanges_ = 0;
  bool pressSeen_ = false;  // the current finger went down in cursor mode
  int pressFinger_ = 0;     // … and this is its id
};

}  // namespace mirel
