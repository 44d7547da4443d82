/*
 * Runs one login round at a time: Send hands the phone to the sender, an answer ends the round and
 * goes to the caller's callback, and a missing answer goes to Failed, which shows the notice and
 * schedules the next Send. Replies and retries pass through tickets on requests_, so disabling
 * that owner silences whatever an earlier round still has under way.
 */
#include "app/HostLoginRetry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ReplyHandle.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "services/LoginHandler.h"
#include "shell/NoticeBand.h"

namespace mirel {

HostLoginRetry::HostLoginRetry(TimerService* timers, Sender sender) : timers_(timers), sender_(std::move(sender)) {
  if (!sender_) {
    sender_ = [](const TaskOwnerPtr& owner, const std::string& phone, Done done, std::function<void()> noAnswer) {
      LoginHandler::Login(owner, phone, std::nullopt, std::move(done), std::move(noAnswer));
    };
  }
}

HostLoginRetry::~HostLoginRetry() {
  // The pending callbacks capture this, so they are cut off before the object goes. The notice
  // hangs in the panel tree and has to be removed separately.
  requests_->Disable();
  if (Node* notice = notice_.Get()) notice->Destroy();
}

void HostLoginRetry::SetNoticeParent(Node* parent) { parent_ = parent ? parent->Handle() : NodeHandle(); }

bool HostLoginRetry::NoticeShown() const {
  Node* notice = notice_.Get();
  return notice && notice->ActiveSelf();
}

void HostLoginRetry::Start(const TaskOwnerPtr& owner, const std::string& phone, Done done) {
  requests_->Disable();  // the round before ends here: its answers and retries do nothing
  // Enabled again before Send takes its ticket, so that the new round's replies get through.
  requests_->Enable();
  owner_ = owner;
  phone_ = phone;
  done_ = std::move(done);
  attempts_ = 0;
  waiting_ = true;
  ShowNotice(false);
  Send();
}

void HostLoginRetry::Send() {
  ++attempts_;
  const ReplyTicket ticket(requests_);
  sender_(requests_, phone_,
          ticket.Deliver<const LoginResult&>([this](const LoginResult& result) {
            waiting_ = false;
            ShowNotice(false);
            if (attempts_ > 1) Log::Info("login: the server answered the login (attempt {})", attempts_);
            if (owner_.lock() && done_) done_(result);
          }),
          ticket.Deliver<>([this] { Failed(); }));
}

void HostLoginRetry::Failed() {
  if (!timers_ || owner_.expired()) {
    Log::Error("login: the server did not answer the login and nothing can send it again");
    waiting_ = false;
    return;
  }
  // attempts_ already counts the failed try: with the default delays the waits are 1, 2, 4, 8 and
  // 16 s, then 30 s, as 32 is over the limit. Capping the exponent keeps the power finite in a
  // long outage.
  const float delay =
      std::min(maxDelay, firstDelay * std::pow(2.0f, static_cast<float>(std::min(attempts_ - 1, 16))));
  Log::Info("login: the server did not answer the login (attempt {}); sending it again in {:.0f} s", attempts_,
            delay);
  ShowNotice(true);
  const ReplyTicket retry(requests_);
  timers_->After(requests_, delay, retry.Deliver<>([this] { Send(); }));
}

void HostLoginRetry::ShowNotice(bool show) {
  Node* notice = notice_.Get();
  Node* parent = parent_.Get();
  // Made on the first failure and then only hidden and shown again. Without a parent there is no
  // notice, but the retries go on.
  if (!notice && show && parent) {
    // A translucent slate band with bright text in the middle of the glasses, where the empty
    // stack would otherwise leave them black.
    notice = MakeNoticeBand(*parent, "LoginNotice", {{0, 0}, {900, 110}, 40}, kNotice);
    notice_ = notice->Handle();
  }
  if (!notice) return;
  notice->SetActive(show);
  if (show) notice->SetAsLastSibling();
}

}  // namespace mirel
