/*
 * The handle, ticket and wrapped callback of one request share a single State, and its done flag
 * lets that request end only once.
 */
#include "core/ReplyHandle.h"

#include "platform/log/Log.h"

namespace mirel {

void ReplyHandle::Cancel() {
  if (!state_ || state_->done) return;
  state_->done = true;
  // Taken out after done is set, so a stop function that closes or cancels the same request again
  // finds nothing left to do.
  auto stop = std::move(state_->stop);
  state_->stop = {};
  if (stop) stop();
}

bool ReplyHandle::Pending() const { return state_ && !state_->done; }

bool ReplyHandle::State::Claim() {
  if (done) return false;
  done = true;
  stop = {};
  const TaskOwnerPtr alive = owner.lock();
  return alive && alive->epoch == epoch;
}

ReplyTicket::ReplyTicket(const TaskOwnerPtr& owner) {
  if (!owner) {
    Log::Error("reply: a request without an owner is not sent");
    return;
  }
  state_ = std::make_shared<ReplyHandle::State>();
  state_->owner = owner;
  state_->epoch = owner->epoch;
}

void ReplyTicket::OnCancel(std::function<void()> stop) const {
  if (state_ && !state_->done) state_->stop = std::move(stop);
}

void ReplyTicket::Close() const {
  if (!state_) return;
  state_->done = true;
  state_->stop = {};
}

}  // namespace mirel
