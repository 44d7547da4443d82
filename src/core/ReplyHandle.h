#pragma once
// How a reply comes back to whoever asked for it. Every request of the portal (HttpUtility's
// forms, the DataHandler_* and login services, the host bridge's playable-address answer) is
// sent for an owner (normally a behaviour's Owner()) and gives back a ReplyHandle:
//
//   ReplyHandle h = HttpUtility::Instance->GetRequest(Owner(), url, [this](const std::string& text) { ... });
//   h.Cancel();     // the request stops and its callback is forgotten
//   h.Pending();    // sent, not yet answered, not cancelled
//
// The rule, kept here and nowhere else: a reply is delivered only while its owner lives and has
// not been disabled since the request was sent (its epoch is the one it had then). A reply for
// a destroyed or disabled owner calls nothing. A request sent without an owner is refused (logged).
// Destroying a handle does not cancel: a request may be sent and forgotten.
//
// The sending side opens a ReplyTicket for the owner, wraps its callback with Deliver() and
// tells the ticket how to stop the transfer. Main thread only.

#include <functional>
#include <memory>
#include <utility>

#include "platform/time/TaskOwner.h"

namespace mirel {

class ReplyTicket;
class ReplyObserver;

class ReplyHandle {
 public:
  ReplyHandle() = default;
  ReplyHandle(ReplyHandle&&) noexcept = default;
  ReplyHandle& operator=(ReplyHandle&&) noexcept = default;
  ReplyHandle(const ReplyHandle&) = delete;
  ReplyHandle& operator=(const ReplyHandle&) = delete;

  // Stops the request and forgets its callback; nothing when it already answered.
  void Cancel();
  // Sent, not yet answered and not cancelled.
  bool Pending() const;
  // A view of the same request that can only tell whether it is still pending.
  ReplyObserver Observe() const;

 private:
  friend class ReplyTicket;
  friend class ReplyObserver;
  struct State;
  explicit ReplyHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

struct ReplyHandle::State {
  TaskOwnerWeak owner;
  uint64_t epoch = 0;
  bool done = false;           // answered or cancelled
  std::function<void()> stop;  // stops the transfer (set by the sender; may be empty)

  // The reply arrived: true when it is to be delivered (not cancelled, the owner alive and not
  // disabled since). Either way the request is over.
  bool Claim();
};

// Sees whether a request is still pending, for someone who waits for its end without being the
// one who may cancel it (copyable; an empty watch is never pending).
class ReplyObserver {
 public:
  ReplyObserver() = default;
  bool Pending() const { return state_ && !state_->done; }

 private:
  friend class ReplyHandle;
  explicit ReplyObserver(std::shared_ptr<ReplyHandle::State> state) : state_(std::move(state)) {}
  std::shared_ptr<ReplyHandle::State> state_;
};

inline ReplyObserver ReplyHandle::Observe() const { return ReplyObserver(state_); }

// The sender's side of one request.
class ReplyTicket {
 public:
  // Null owner: the ticket is refused (Refused() true) and its callbacks never run.
  explicit ReplyTicket(const TaskOwnerPtr& owner);

  bool Refused() const { return !state_; }
  // How to stop the transfer when the handle cancels it.
  void OnCancel(std::function<void()> stop) const;
  // The request was never sent (or ended at once): the handle stops being pending.
  void Close() const;
  ReplyHandle Handle() const { return ReplyHandle(state_); }

  // `callback` wrapped so that it runs only when the owner rule above lets the reply through.
  template <class... Args, class F>
  std::function<void(Args...)> Deliver(F callback) const {
    return [state = state_, callback = std::move(callback)](Args... args) {
      if (!state || !state->Claim()) return;
      if constexpr (requires { callback.target_type(); }) {  // a std::function may be empty
        if (!callback) return;
      }
      callback(std::forward<Args>(args)...);
    };
  }

 private:
  std::shared_ptr<ReplyHandle::State> state_;
};

}  // namespace mirel
