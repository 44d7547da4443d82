/*
 * Shows a message with one button whose action the caller supplies through Init. Start ties the
 * button to DownLoadClick; while the page is open, a tap broadcast can become a click on that same
 * button, so both ways end in the stored action. listening_ pairs the bus subscription with its
 * removal.
 */
#include "widgets/UI_ErrorPanel.h"

#include "core/MsgKey.h"
#include "input/MirelRaycaster.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/time/TimerService.h"

namespace mirel {

void UI_ErrorPanel::Start() {
  if (BasePointerHandler* b = btn.Get()) {
    b->OnClickEvent.Add(this, [this](Vec2) { DownLoadClick(); });
  } else {
    Log::Error("error page: no download button");
  }
}

void UI_ErrorPanel::OnDestroy() {
  // Covers a page destroyed while still open; after OnExit it does nothing.
  StopListening();
  if (BasePointerHandler* b = btn.Get()) b->OnClickEvent.Remove(this);
}

void UI_ErrorPanel::Init(const std::string& info, std::function<void()> call) {
  ClickDownload = std::move(call);
  if (Text* t = m_tex.Get()) t->text = info;
}

void UI_ErrorPanel::DownLoadClick() {
  // An empty action makes the click do nothing; calling an empty std::function would throw.
  if (ClickDownload) ClickDownload();
}

void UI_ErrorPanel::OnEnter() {
  UI_BasePanel::OnEnter();
  GetNode().SetAsLastSibling();
  // The flag keeps a second OnEnter, with no exit between, from subscribing again.
  if (EventBus* bus = Services().bus; bus && !listening_) {
    MsgKey::Listen(*bus, MsgKey::TouchClick, this, [this] { OnTouchClick(); });
    listening_ = true;
  }
  if (TimerService* timers = Services().timers) {
    timers->NextFrame(Owner(), [this] {
      if (BasePointerHandler* b = btn.Get()) b->OnPointerEnter(MirelRaycaster::PointPos);
    });
  }
}

void UI_ErrorPanel::OnExit() {
  UI_BasePanel::OnExit();
  // Comes before the broadcast, so a tap sent in response to it no longer reaches this page's
  // button.
  StopListening();
  if (EventBus* bus = HasScene() ? Services().bus : nullptr) MsgKey::Send(*bus, MsgKey::ErrorPanel);
}

void UI_ErrorPanel::StopListening() {
  if (!listening_) return;
  listening_ = false;
  if (EventBus* bus = HasScene() ? Services().bus : nullptr) bus->RemoveListener(MsgKey::TouchClick.text, this);
}

void UI_ErrorPanel::OnTouchClick() {
  // In cursor mode the cursor clicks the button itself; a tap is for focus mode only.
  if (MirelRaycaster::Instance && !MirelRaycaster::Instance->IsLockScreen) return;
  if (BasePointerHandler* b = btn.Get()) b->OnPointerClick(MirelRaycaster::PointPos);
}

}  // namespace mirel
