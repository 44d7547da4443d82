#pragma once
// The vertical scroller: moves a tall area (a chapter, a list of results) up and down behind a
// window `basePanelHight` high. Positions are the area's anchored y: `minY` shows its top, and it
// goes up to (content height - visible height), which shows its end. Content no taller than the
// window never moves.
//
// Two ways of moving it:
//   - touchpad steps, in reading mode (`isRead`): each "TouchY" step (+1: the finger went up)
//     moves the area by 300 units over 0.2 s, clamped at both ends; a step given while the last
//     one is still moving goes on from where that one is heading, so two quick steps move 600.
//   - the glasses cursor, in cursor mode, every frame while `Active` and `PointerEnter` are set
//     and the return menu is not open: with `IsDragMove` the area follows the finger's movement
//     (the raycaster's TouchDelta) and, once the finger stops or lifts, keeps going at the last
//     speed, which falls by 5 % a frame until it is 0.001 or less; without it, the area moves
//     by how far the cursor is pushed past the top or bottom of the display (OffsetY), and a push
//     past the bottom runs the load-more action `CallBack` once for each "over" broadcast (a
//     page of results arrived), so one push asks for one more page.
//
//   scroller->Init([this] { RequestNextPage(); });

#include <functional>

#include "platform/math/Vector.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/tween/Tween.h"

namespace mirel {

class MirelRaycaster;
class Node;

class UI_Verticalpanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_Verticalpanel)
 public:
  bool isRead = false;       // reading mode: the touchpad's steps scroll
  NodeRef M_RectPanel;       // the area that moves
  NodeRef M_Content;         // the area whose height is measured (the moving area when not set)
  bool IsDragMove = true;    // follow the finger with inertia; else the cursor's push at the edges
  bool canRefresh = false;   // a load-more request may be sent
  float minY = 0;            // lowest position
  float basePanelHight = 0;  // visible height (0: the height of the moving area's parent)
  Vec2 touchDelta{0, 0};     // current scroll speed, units a frame
  Vec2 PanelPos{0, 0};       // last position set
  bool PointerEnter = true;
  bool Active = true;
  std::function<void()> CallBack;  // the load-more action

  static constexpr float kStep = 300;          // units of one touchpad step
  static constexpr float kStepSeconds = 0.2f;  // … moved over this long
  static constexpr float kDecay = 0.95f;       // the inertial speed kept from one frame to the next
  static constexpr float kStopSpeed = 0.001f;  // … until it is this or less

  static void DeclareFields(Fields<UI_Verticalpanel> f);

  // Back to rest: no speed, PanelPos (0, 0); in cursor mode the area goes to its top (0, minY).
  // The layout of the area and its content is made again at once (their height may have changed).
  void Init();
  // The same, keeping `call` as the load-more action.
  void Init(std::function<void()> call);
  // One touchpad step in reading mode (y: +1 up, -1 down; 0 lets the speed fall as after a flick).
  void DragMove(int y);
  // The area at its top.
  void ResetRectPanel();
  // `v` with y clamped to the positions the area may take.
  Vec2 GetNewPos(Vec2 v) const;

  float ContentHeight() const;
  float VisibleHeight() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update(float dt) override;

 private:
  Node* Area() const { return M_RectPanel.Get(); }
  // The position clamped to [minY, content height - visible height].
  float Clamp(float y) const;
  void Decay();
  void InertialMove(const MirelRaycaster& raycaster);
  void EdgeMove();
  bool ReturnMenuShown() const;
  void Listen();
  void StopListening();

  bool listening_ = false;
  Tween step_;  // the touchpad step under way
};

}  // namespace mirel
