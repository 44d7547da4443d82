#include "shell/HomeRequestRetry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ReplyHandle.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "services/DataHandler_Film.h"
#include "shell/NoticeBand.h"

namespace mirel {

HomeRequestRetry::HomeRequestRetry(Sender sender) : sender_(std::move(sender)) {
  if (!sender_) {
    sender_ = [this](Arrived done, std::function<void()> failed) {
      DataHandler_Film::GetMainDatas(requests_, std::move(done), std::move(failed));
    };
  }
}

bool HomeRequestRetry::NoticeShown() const {
  Node* notice = notice_.Get();
  return notice && notice->ActiveSelf();
}

void HomeRequestRetry::Start(Behaviour& owner, Arrived arrived, Notice notice) {
  owner_ = &owner;
  ownerLife_ = owner.Owner();
  arrived_ = std::move(arrived);
  requests_->Disable();  // the round before ends here: its answers and retries do nothing
  requests_->Enable();
  ++round_;
  attempts_ = 0;
  waiting_ = true;
  quiet_ = notice == Notice::Quiet;
  ShowNotice(false);  // an earlier round's notice
  Send(round_);
}

void HomeRequestRetry::Send(uint64_t round) {
  ++attempts_;
  // One answer per request, and none for a later round or after this object is gone.
  const ReplyTicket ticket(requests_);
  sender_(ticket.Deliver<const BaseAsset_HomeList&>([this](const BaseAsset_HomeList& records) {
            waiting_ = false;
            ShowNotice(false);
            if (arrived_) arrived_(records);
          }),
          ticket.Deliver<>([this, round] { Failed(round); }));
}

void HomeRequestRetry::Failed(uint64_t round) {
  TaskOwnerPtr alive = ownerLife_.lock();
  if (!alive || !owner_ || !owner_->HasScene() || !owner_->Services().timers) {
    Log::Error("UIManager: the home recommendations did not arrive and nothing can ask again");
    return;
  }
  const float delay = std::min(maxDelay, firstDelay * std::pow(2.0f, static_cast<float>(std::min(attempts_ - 1, 16))));
  Log::Info("UIManager: the home recommendations did not arrive (attempt {}); asking again in {:.0f} s", attempts_,
            delay);
  if (!quiet_) ShowNotice(true);
  const ReplyTicket retry(requests_);
  owner_->Services().timers->After(alive, delay, retry.Deliver<>([this, round] { Send(round); }));
}

void HomeRequestRetry::ShowNotice(bool show) {
  Node* notice = notice_.Get();
  if (!notice && show && owner_) {
    // A translucent slate band with bright text, in the upper middle of the glasses, clear of
    // the pages' content and inside the sharp centre of the optics.
    notice = MakeNoticeBand(owner_->GetNode(), "HomeNotice", {{0, 330}, {980, 96}, 36}, kNotice);
    notice_ = notice;
  }
  if (!notice) return;
  notice->SetActive(show);
  if (show) notice->SetAsLastSibling();  // over the pages
}

}  // namespace mirel
