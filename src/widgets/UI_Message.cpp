#include "widgets/UI_Message.h"

#include "platform/log/Log.h"
#include "services/DataHandler_Message.h"

namespace mirel {

void UI_Message::Start() {
  // A failed request calls nothing back; the failure is logged by the client, and the
  // no-message line is written here once it is known there is no answer.
  request_ = DataHandler_Message::GetMessage(Owner(), [this](const std::optional<MessageList>& messages) {
    answered_ = done_ = true;
    if (!messages || messages->empty()) {
      Log::Info("{}", kNoMessages);
      return;
    }
    for (const auto& m : *messages)
      if (m) Log::Debug("message: {}", m->content);
  });
}

}  // namespace mirel

namespace mirel {

void UI_Message::Update(float) {
  if (done_ || request_.Pending()) return;
  done_ = true;
  if (!answered_) Log::Info("{}", kNoMessages);
}

}  // namespace mirel
