/*
 * Runs the long-press menu for going back or home. Active registers the panel with the raycaster
 * as a listener for the start, the moves and the end of a press. The start opens the menu, moves
 * turn horizontal travel into index, and the end closes the menu and passes the choice to the
 * panel stack. OpeningAnimation runs beside this as a timed routine, and moves count only once
 * AnimationIsOver is set.
 */
#include "shell/UI_ReturnPanel.h"

#include "core/PortalContext.h"
#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/time/TimerService.h"
#include "platform/tween/TweenService.h"
#include "shell/UIManager.h"

namespace mirel {

namespace {
constexpr Vec2 kClosedSize{200, 200};
constexpr Vec2 kOpenSize{650, 200};
constexpr float kGrowSeconds = 0.2f;
constexpr float kFillSeconds = 0.5f;
constexpr float kWidenSeconds = 0.3f;
// Equal to kFillSeconds, so the widening starts as the fill ends; the two have to change together.
constexpr float kWidenStartWait = 0.5f;
constexpr float kIconStartWait = 0.2f;
constexpr float kIconSeconds = 0.2f;
// Must not be shorter than kIconSeconds: once the menu is ready, OnLongPress writes the same icon
// scales that the zoom drives.
constexpr float kReadyWait = 0.2f;
constexpr float kChosenScale = 1.15f;
}  // namespace

void UI_ReturnPanel::DeclareFields(Fields<UI_ReturnPanel> f) {
  // This function hides the base one of the same name, so the base fields have to be declared here
  // too.
  UI_BasePanel::DeclareFields(f);
  f.Field("cancel_A", &UI_ReturnPanel::cancel_A)
      .Field("return_A", &UI_ReturnPanel::return_A)
      .Field("home_A", &UI_ReturnPanel::home_A)
      .Field("RootMask", &UI_ReturnPanel::RootMask)
      .Field("HomeRoot", &UI_ReturnPanel::HomeRoot)
      .Field("ReturnRoot", &UI_ReturnPanel::ReturnRoot);
}

// Covers a panel destroyed while still listening; once Unactive has run, isActived is false and
// nothing is removed twice. The weak reference skips a raycaster that is already gone.
UI_ReturnPanel::~UI_ReturnPanel() {
  if (MirelRaycaster* raycaster = listened_.Get(); isActived && raycaster) raycaster->RemoveListen(this);
}

void UI_ReturnPanel::OnDestroy() { Unactive(); }

// Positive travel is to the left. A press that starts at x 400 and moves to 360 gives 40 and
// returns -1; exactly 30 either way is still cancel.
int UI_ReturnPanel::ChoiceFor(float travelLeft) {
  if (travelLeft > kChoiceDistance) return -1;
  if (travelLeft < -kChoiceDistance) return 1;
  return 0;
}

bool UI_ReturnPanel::Blocked() const {
  PortalContext& portal = PortalOf(*this);
  if (portal.stack && portal.stack->LoginPromptShown()) return true;
  return portal.raycaster && portal.raycaster->isDownVideoSlider;
}

void UI_ReturnPanel::RegisterListen() {
  if (MirelRaycaster* raycaster = PortalOf(*this).raycaster) {
    raycaster->RegisterListen(this);
    listened_ = Weak<MirelRaycaster>(raycaster);
  } else {
    Log::Error("UI_ReturnPanel: no raycaster to listen to; long presses will not open the menu");
  }
}

void UI_ReturnPanel::Active() {
  if (isActived) return;
  isActived = true;
  RegisterListen();
}

void UI_ReturnPanel::Unactive() {
  if (!isActived) return;
  isActived = false;
  if (MirelRaycaster* raycaster = listened_.Get()) raycaster->RemoveListen(this);
  listened_ = {};
}

void UI_ReturnPanel::OnLongPressStat(Vec2 position) {
  if (Blocked()) return;
  if (!IsEnter) OnEnter();
  startPos = position;
  PortalContext& portal = PortalOf(*this);
  if (portal.stack) portal.stack->Host().createVibration();
  if (portal.raycaster) portal.raycaster->OnReturnPanelChanged(false);
}

void UI_ReturnPanel::OnLongPress(Vec2 position) {
  if (Blocked() || !AnimationIsOver) return;
  index = ChoiceFor(startPos.x - position.x);
  ShowOnlyMark(index);
  // The chosen icon grows a little, so the choice reads from across the room.
  if (Node* n = ReturnRoot.Get()) n->localScale = Vec3{1, 1, 1} * (index == -1 ? kChosenScale : 1.0f);
  if (Node* n = HomeRoot.Get()) n->localScale = Vec3{1, 1, 1} * (index == 1 ? kChosenScale : 1.0f);
}

void UI_ReturnPanel::OnLongPressEnd(Vec2 /*position*/) {
  // Not guarded by Blocked: index is back at 0 after each press, so ending a press that was
  // ignored from its start chooses nothing.
  OnExit();
  PortalContext& portal = PortalOf(*this);
  UIManager* stack = portal.stack;
  if (index == -1) {
    // Reset before the call, so the next menu opens on cancel whatever the stack does here.
    index = 0;
    if (stack) stack->OnReturnClick();
  } else if (index == 1) {
    index = 0;
    if (stack) stack->OnHomeClick();
  }
  if (portal.raycaster) portal.raycaster->OnReturnPanelChanged(true);
}

void UI_ReturnPanel::ShowOnlyMark(int choice) {
  if (Node* n = return_A.Get()) n->SetActive(choice == -1);
  if (Node* n = cancel_A.Get()) n->SetActive(choice == 0);
  if (Node* n = home_A.Get()) n->SetActive(choice == 1);
}

void UI_ReturnPanel::OnEnter() {
  if (IsEnter) return;
  if (Node* n = HomeRoot.Get()) n->localScale = {0, 0, 0};
  if (Node* n = ReturnRoot.Get()) n->localScale = {0, 0, 0};
  AnimationIsOver = false;
  ShowOnlyMark(index);  // a menu opens on "cancel"
  Image* mask = RootMask.Get();
  TweenService* tweens = HasScene() ? Services().tweens : nullptr;
  if (mask && tweens) tweens->DOScale(&mask->GetNode(), 1.0f, kGrowSeconds);
  GetNode().SetAsLastSibling();  // over the pages
  GetNode().SetActive(true);
  if (mask) {
    mask->GetNode().sizeDelta = kClosedSize;
    mask->fillAmount = 0;
  }
  if (TimerService* timers = HasScene() ? Services().timers : nullptr) {
    timers->Start(Owner(), OpeningAnimation());
  } else {
    AnimationIsOver = true;  // no engine to animate with: ready at once
  }
  IsEnter = true;
  M_StartTime = TimeText::LocalDateTime(Now());
}

// Timeline from the start: fill 0 to 0.5 s, widening 0.5 to 0.8 s, icons 0.7 to 0.9 s, ready at
// 0.5 + 0.2 + 0.2 = 0.9 s. The icons thus start while the background is still widening.
Routine UI_ReturnPanel::OpeningAnimation() {
  TweenService* tweens = Services().tweens;
  Image* mask = RootMask.Get();
  if (tweens && mask) tweens->DOFillAmount(mask, 1.0f, kFillSeconds).SetOwner(Owner());
  co_await WaitSeconds(kWidenStartWait);
  // Looked up again because the image may have been destroyed during the wait.
  mask = RootMask.Get();
  if (tweens && mask) tweens->DOSizeDelta(&mask->GetNode(), kOpenSize, kWidenSeconds).SetOwner(Owner());
  co_await WaitSeconds(kIconStartWait);
  if (tweens) {
    if (Node* n = HomeRoot.Get()) tweens->DOScale(n, 1.0f, kIconSeconds).SetOwner(Owner());
    if (Node* n = ReturnRoot.Get()) tweens->DOScale(n, 1.0f, kIconSeconds).SetOwner(Owner());
  }
  co_await WaitSeconds(kReadyWait);
  AnimationIsOver = true;
}

}  // namespace mirel
