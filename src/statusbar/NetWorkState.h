#pragma once
// The network watch: from the start of the main stage to its end, once a second, it asks the
// device whether the internet is reachable and, when it is not and the message toast is not
// showing, shows "网络连接信号异常!". The toast hides itself after 3 s, so while the device stays
// offline the notice comes back about every 4 s; once the network is back it does not return.
//
// The device answers at once from what its platform last found (DeviceFacts), so the watch never
// waits for the network.

#include "platform/scene/BehaviourRegistry.h"
#include "platform/time/TimerService.h"
#include "statusbar/MessageToast.h"

namespace mirel {

class DeviceFacts;

class NetWorkState : public Behaviour {
  MIREL_BEHAVIOUR(NetWorkState)
 public:
  static constexpr const char* kOfflineText = "网络连接信号异常!";
  static constexpr float oneSeconds = 1.0f;

  Ref<MessageToast> toast;

  static void DeclareFields(Fields<NetWorkState> f) { f.Field("toast", &NetWorkState::toast); }

  // The device asked (not owned; set before the watch starts). None: nothing is checked.
  DeviceFacts* device = nullptr;

  void Start() override;
  // One check (the timer calls it every second).
  void Check();

 private:
  TimerHandle every_;
};

}  // namespace mirel
