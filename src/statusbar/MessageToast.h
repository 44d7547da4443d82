#pragma once
// The message toast of the main stage: a small panel with one text, `Message`. Show(message)
// sets the text, draws the toast above its siblings and makes it visible; 3 seconds after it
// became visible it hides itself and clears its text. A Show while it is visible replaces the
// text and keeps the hiding of the first showing.
//
// The behaviour sits on a node that stays active (the toast's parent); `panel` is the node that
// is shown and hidden, so the hiding timer is not stopped by the hiding itself.

#include <string>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"

namespace mirel {

class MessageToast : public Behaviour {
  MIREL_BEHAVIOUR(MessageToast)
 public:
  static constexpr float kShowSeconds = 3.0f;

  NodeRef panel;     // the toast itself
  Ref<Text> Message;

  static void DeclareFields(Fields<MessageToast> f) {
    f.Field("panel", &MessageToast::panel).Field("Message", &MessageToast::Message);
  }

  void Show(const std::string& message);
  bool Visible() const;
  const std::string& ShownText() const;

  void OnDisable() override;

 private:
  void Hide();
  TimerHandle hide_;
};

}  // namespace mirel
