#pragma once
// Sends the host's login until the content server answers it. A portal started before its server
// used to stay dead for good: the login's request failed, nothing sent it again, and the glasses
// showed only the clock. Now a login that gets no answer (no connection, an HTTP error, a reply
// that does not decode) shows a notice on the glasses and is sent again after a back-off that
// doubles from `firstDelay` up to `maxDelay` seconds. The first answer, a success or a refusal,
// goes to `done` and the notice goes. A new Start (the host's next login) replaces the round
// before: its late answer or pending retry does nothing.
//
//   retry.SetNoticeParent(uiRoot);
//   retry.Start(bridgeOwner, phone, [](const LoginResult& r) { ... DecodeLoginResult(r) ... });
//
// The answer reaches `done` only while `owner` (the host bridge) lives.

#include <functional>
#include <memory>
#include <string>

#include "core/LoginResult.h"
#include "platform/scene/Handle.h"
#include "platform/time/TaskOwner.h"

namespace mirel {

class Node;
class TimerService;

class HostLoginRetry {
 public:
  using Done = std::function<void(const LoginResult&)>;
  // Sends one login for `owner`: `done` with the server's answer, or `noAnswer`.
  using Sender = std::function<void(const TaskOwnerPtr& owner, const std::string& phone, Done done,
                                    std::function<void()> noAnswer)>;

  static inline const std::string kNotice = "正在连接服务器，请稍候…";

  // Without a sender the login is LoginHandler::Login with no code.
  explicit HostLoginRetry(TimerService* timers, Sender sender = nullptr);
  ~HostLoginRetry();
  HostLoginRetry(const HostLoginRetry&) = delete;
  HostLoginRetry& operator=(const HostLoginRetry&) = delete;

  float firstDelay = 1.0f;  // seconds before the first retry
  float maxDelay = 30.0f;   // the longest wait between two tries

  // The notice is made under this node (the panel stack's root), drawn over the pages.
  void SetNoticeParent(Node* parent);
  void Start(const TaskOwnerPtr& owner, const std::string& phone, Done done);

  // ---- state, for tests ---------------------------------------------------------------------
  int Attempts() const { return attempts_; }  // logins sent in this round
  bool Waiting() const { return waiting_; }   // a round runs and no answer came yet
  bool NoticeShown() const;

 private:
  void Send();
  void Failed();
  void ShowNotice(bool show);

  TimerService* timers_;
  Sender sender_;
  // The owner of this object's requests and retries: a new round moves its epoch.
  TaskOwnerPtr requests_ = std::make_shared<TaskOwner>();
  TaskOwnerWeak owner_;
  std::string phone_;
  Done done_;
  int attempts_ = 0;
  bool waiting_ = false;
  NodeHandle parent_, notice_;
};

}  // namespace mirel
