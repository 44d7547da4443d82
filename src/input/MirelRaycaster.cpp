#include "input/MirelRaycaster.h"

#include "platform/log/Log.h"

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
  isRayModel = !IsLockScreen;
}

void MirelRaycaster::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MirelRaycaster::RegisterListen(ILongPressHandler* handler) {
  if (!handler || IsListening(handler)) return;
  GlobalLongPressStartEvent.Add(handler, [handler](Vec2 p) { handler->OnLongPressStat(p); });
  GlobalLongPressEvent.Add(handler, [handler](Vec2 p) { handler->OnLongPress(p); });
  GlobalLongPressEndEvent.Add(handler, [handler](Vec2 p) { handler->OnLongPressEnd(p); });
}

void MirelRaycaster::RemoveListen(ILongPressHandler* handler) {
  if (!handler) return;
  GlobalLongPressStartEvent.Remove(static_cast<const void*>(handler));
  GlobalLongPressEvent.Remove(static_cast<const void*>(handler));
  GlobalLongPressEndEvent.Remove(static_cast<const void*>(handler));
}

bool MirelRaycaster::IsListening(const ILongPressHandler* handler) const {
  return GlobalLongPressStartEvent.Has(handler);
}

void MirelRaycaster::OnUiChanged() { ++uiChanges_; }

void MirelRaycaster::OnReturnPanelChanged(bool show) { Log::Debug("OnReturnPanelChanged:{}", show); }

}  // namespace mirel
