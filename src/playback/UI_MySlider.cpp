/*
 * Turns a press and drag on the video timeline into seeks. Update polls the mouse: a press inside
 * the rectangle sets isClick and pauses the video, holding seeks to the fraction under the cursor,
 * and a release raises OnPointUpEvent and resumes playback. While isClick is false, the bar
 * follows the control panel's value.
 */
#include "playback/UI_MySlider.h"

#include "core/PortalContext.h"
#include <algorithm>

#include "input/MirelRaycaster.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/time/TimerService.h"
#include "playback/UI_VideoCtrlPanel.h"

namespace mirel {

void UI_MySlider::Start() {
  if (!rect) rect = NodeRef(&GetNode());
  if (!uI_VideoCtrlPanel) uI_VideoCtrlPanel = GetNode().GetComponentInParent<UI_VideoCtrlPanel>();
}

void UI_MySlider::OnPointerEnter(Vec2) { isEnter = true; }
void UI_MySlider::OnPointerExit(Vec2) { isEnter = false; }

bool UI_MySlider::LocalFraction(Vec2 point, float& fraction) {
  Node* node = rect ? rect.Get() : &GetNode();
  const Rect r = node->WorldRect();
  if (r.width <= 0) return false;
  const float x = point.x - r.x;
  const float y = point.y - r.y;
  // Clamped so that a drag past an end still gives a usable value, although the result is false:
  // with r.x 100, width 200 and point.x 350, 250 / 200 becomes 1.
  fraction = std::clamp(x / r.width, 0.0f, 1.0f);
  return x > 0 && x < r.width && y > 0 && y < r.height;
}

void UI_MySlider::SetValue(float v) {
  value_ = std::clamp(v, 0.0f, 1.0f);
  if (Image* fill = slider.Get()) fill->fillAmount = value_;
  if (Node* h = handle.Get()) {
    Node* node = rect ? rect.Get() : &GetNode();
    const Rect r = node->WorldRect();
    h->SetPosition({r.x + r.width * value_, h->Position().y});
  }
}

void UI_MySlider::CursorToHandle() {
  MirelRaycaster* ray = PortalOf(*this).raycaster;
  Node* h = handle.Get();
  if (ray && h) ray->SetCursorPos({h->Position().x, h->Position().y, 0});
}

void UI_MySlider::Update(float) {
  Input* input = Services().input;
  if (!input) return;
  UI_VideoCtrlPanel* panel = uI_VideoCtrlPanel.Get();
  MirelRaycaster* ray = PortalOf(*this).raycaster;
  float fraction = 0;
  if (input->GetMouseButtonDown(0) && isEnter) {
    if (LocalFraction(MirelRaycaster::PointPos, fraction)) {
      isClick = true;
      if (panel && panel->Player()) panel->Player()->Pause();
      if (ray) ray->isDownVideoSlider = true;
      // Waits a frame because the handle is moved to the pressed point only further down in this
      // update.
      if (TimerService* timers = Services().timers) timers->NextFrame(Owner(), [this] { CursorToHandle(); });
    }
  } else if (input->GetMouseButtonUp(0)) {
    if (isClick) {
      OnPointUpEvent.Raise();
      CursorToHandle();
      if (panel) panel->MediaPlay();
    }
    isClick = false;
    if (ray) ray->isDownVideoSlider = false;
  }
  const float shown = panel ? panel->SliderValue() : value_;
  if (input->TouchCount() > 0 || input->GetMouseButton(0)) {
    if (isClick) {
      LocalFraction(MirelRaycaster::PointPos, fraction);
      SetValue(fraction);
      if (panel) panel->SeekToFraction(fraction);
    } else {
      SetValue(shown);
    }
  } else {
    // Ends the drag whenever nothing is held, even if no button release was seen.
    isClick = false;
    SetValue(shown);
  }
}

}  // namespace mirel
