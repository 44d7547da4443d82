#pragma once
// The start-up message request: when it starts it asks the topics service for the carousel
// messages and writes each message's content to the debug log; with none (or a failed request)
// it logs "暂无消息显示!". Nothing is shown on screen.

#include "core/ReplyHandle.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class UI_Message : public Behaviour {
  MIREL_BEHAVIOUR(UI_Message)
 public:
  static constexpr const char* kNoMessages = "暂无消息显示!";

  void Start() override;
  // A request that ended without an answer (it failed) gives the no-message line too.
  void Update(float dt) override;
  bool Answered() const { return answered_; }

 private:
  ReplyHandle request_;
  bool answered_ = false;
  bool done_ = false;
};

}  // namespace mirel
