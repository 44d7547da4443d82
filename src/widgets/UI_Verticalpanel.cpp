/*
 * Moves an area inside its window by setting its anchored y, clamped between minY and the end of
 * the content. In reading mode bus steps reach DragMove, which starts a tween; in cursor mode
 * Update runs InertialMove or EdgeMove each frame. touchDelta carries the speed from one call to
 * the next and PanelPos the last target. OnEnable starts listening; OnDisable stops it and puts
 * the scroller to rest.
 */
#include "widgets/UI_Verticalpanel.h"

#include <algorithm>

#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "input/MirelRaycaster.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenService.h"
#include "shell/UIManager.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

void UI_Verticalpanel::DeclareFields(Fields<UI_Verticalpanel> f) {
  f.Field("isRead", &UI_Verticalpanel::isRead)
      .Field("M_RectPanel", &UI_Verticalpanel::M_RectPanel)
      .Field("M_Content", &UI_Verticalpanel::M_Content)
      .Field("IsDragMove", &UI_Verticalpanel::IsDragMove)
      .Field("minY", &UI_Verticalpanel::minY)
      .Field("basePanelHight", &UI_Verticalpanel::basePanelHight)
      .Field("PointerEnter", &UI_Verticalpanel::PointerEnter)
      .Field("Active", &UI_Verticalpanel::Active);
}

void UI_Verticalpanel::Start() {
  if (!M_Content.Get()) M_Content = M_RectPanel;
}

float UI_Verticalpanel::ContentHeight() const {
  const Node* content = M_Content.Get() ? M_Content.Get() : M_RectPanel.Get();
  return content ? content->LocalRect().height : 0.0f;
}

float UI_Verticalpanel::VisibleHeight() const {
  if (basePanelHight > 0) return basePanelHight;
  const Node* area = Area();
  const Node* window = area ? area->Parent() : nullptr;
  return window ? window->LocalRect().height : 0.0f;
}

float UI_Verticalpanel::Clamp(float y) const {
  // The inner max keeps the upper bound from falling below minY, as std::clamp requires. With minY
  // 0, content 1000 and window 400, a y of 750 becomes 600; with content 300 each y becomes 0.
  return std::clamp(y, minY, std::max(minY, ContentHeight() - VisibleHeight()));
}

Vec2 UI_Verticalpanel::GetNewPos(Vec2 v) const { return {v.x, Clamp(v.y)}; }

void UI_Verticalpanel::ResetRectPanel() {
  if (Node* area = Area()) area->anchoredPosition = {0, minY};
}

void UI_Verticalpanel::Init() {
  touchDelta = {0, 0};
  PanelPos = {0, 0};
  // Ended before the reset, or the running step would go on moving the area away from its top.
  step_.Kill();
  const MirelRaycaster* raycaster = HasScene() ? PortalOf(*this).raycaster : nullptr;
  if (raycaster && !raycaster->IsLockScreen) ResetRectPanel();
  if (HasScene()) {
    // The area was filled anew (a chapter, a page of results): its height must be known now.
    if (Node* area = Area()) GetScene().Layout(*area);
    if (Node* content = M_Content.Get(); content && content != Area()) GetScene().Layout(*content);
  }
}

void UI_Verticalpanel::Init(std::function<void()> call) {
  Init();
  CallBack = std::move(call);
}

void UI_Verticalpanel::Decay() {
  touchDelta.y *= kDecay;
  if (std::abs(touchDelta.y) <= kStopSpeed) touchDelta.y = 0;
}

void UI_Verticalpanel::DragMove(int y) {
  if (!Active) return;
  if (y != 0) touchDelta.y = static_cast<float>(y) * kStep;
  else Decay();
  if (ContentHeight() <= VisibleHeight()) return;
  Node* area = Area();
  if (!area) return;
  // A step while the last one still moves goes on from where that one is heading.
  const float from = step_.IsActive() ? PanelPos.y : area->anchoredPosition.y;
  // From 100 one step heads for 400; a second step given halfway starts from 400 and heads for
  // 700, if the content is long enough.
  const float end = Clamp(from + touchDelta.y);
  PanelPos.y = end;
  // Killed only after IsActive was read above; killed earlier, the new step would start from the
  // halfway position.
  step_.Kill();
  if (TweenService* tweens = HasScene() ? Services().tweens : nullptr) {
    step_ = tweens->DOAnchorPosY(area, end, kStepSeconds);
    step_.SetOwner(Owner());
  } else {
    area->anchoredPosition.y = end;
  }
}

bool UI_Verticalpanel::ReturnMenuShown() const {
  const UIManager* stack = PortalOf(*this).stack;
  const UI_ReturnPanel* menu = stack ? stack->M_ReturnPanel.Get() : nullptr;
  return menu && menu->GetNode().ActiveInHierarchy();
}

void UI_Verticalpanel::Update(float /*dt*/) {
  if (!Active || !PointerEnter || ReturnMenuShown()) return;
  // The cursor moves the area only in cursor mode; in focus mode the touchpad's steps do.
  const MirelRaycaster* raycaster = PortalOf(*this).raycaster;
  if (!raycaster || raycaster->IsLockScreen) return;
  if (IsDragMove) InertialMove(*raycaster);
  else EdgeMove();
}

void UI_Verticalpanel::InertialMove(const MirelRaycaster& raycaster) {
  const Vec2 finger = raycaster.TouchDelta;
  // Compares squared lengths, so a movement shorter than 0.00001 counts as a finger at rest.
  if (finger.x * finger.x + finger.y * finger.y < 1e-10f) Decay();
  else touchDelta = finger;
  if (ContentHeight() <= VisibleHeight()) return;
  Node* area = Area();
  if (!area) return;
  const float y = Clamp(area->anchoredPosition.y + touchDelta.y);
  PanelPos.y = y;
  area->anchoredPosition = {PanelPos.x, y};
}

void UI_Verticalpanel::EdgeMove() {
  const float offset = MirelRaycaster::OffsetY;
  if (offset == 0) return;
  if (ContentHeight() <= VisibleHeight()) return;
  if (canRefresh && offset > 0) {
    // Pushed past the bottom: one more page, and no other until it has arrived ("over").
    canRefresh = false;
    // Called through a copy, because the action may call Init with a new action and replace
    // CallBack while it runs. canRefresh is already false, so an "over" sent during the call is
    // not lost.
    if (auto call = CallBack) call();
  }
  if (Node* area = Area()) area->anchoredPosition.y = Clamp(area->anchoredPosition.y + offset);
}

void UI_Verticalpanel::Listen() {
  EventBus* bus = HasScene() ? Services().bus : nullptr;
  // The flag prevents double registration when already listening. isRead is read only here, so a
  // change to it takes effect at the next enabling.
  if (!bus || listening_) return;
  listening_ = true;
  MsgKey::Listen(*bus, MsgKey::over, this, [this] { canRefresh = true; });
  if (isRead) MsgKey::Listen(*bus, MsgKey::TouchY, this, [this](int y) { DragMove(y); });
}

void UI_Verticalpanel::StopListening() {
  EventBus* bus = HasScene() ? Services().bus : nullptr;
  if (bus && listening_) bus->RemoveAllListeners(this);
  listening_ = false;
}

void UI_Verticalpanel::OnEnable() { Listen(); }

void UI_Verticalpanel::OnDisable() {
  StopListening();
  Init();
}

void UI_Verticalpanel::OnDestroy() { StopListening(); }

}  // namespace mirel
