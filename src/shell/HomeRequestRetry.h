#pragma once
// Asks for the home recommendations until they arrive. One failed home request used to leave the
// home page blank for the whole run; now a failure (no answer, an HTTP error, a reply that does
// not decode) shows a notice on the glasses and asks again after a back-off that doubles from
// `firstDelay` up to `maxDelay` seconds. When the records arrive the notice goes and `arrived`
// gets them. A round started with Notice::Quiet (a later login, whose home page already shows the
// earlier records) asks again just the same but tells nothing. A new Start (the next login)
// replaces the round before: a late answer or a pending retry of the earlier round does nothing.
//
//   retry.Start(manager, [](const BaseAsset_HomeList& records) { ... fill and show home ... });
//
// The retries are timers of `owner` (normally the panel stack, alive for the whole run); the
// notice is a node under the owner's node, drawn over the pages.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Handle.h"
#include "services/BaseAsset_Home.h"

namespace mirel {

class HomeRequestRetry {
 public:
  using Arrived = std::function<void(const BaseAsset_HomeList&)>;
  // Sends one home request: `done` with the records, or `failed`.
  using Sender = std::function<void(Arrived done, std::function<void()> failed)>;

  static inline const std::string kNotice = "首页内容暂时无法加载，正在重新连接…";

  // Without a sender the request is DataHandler_Film::GetMainDatas.
  explicit HomeRequestRetry(Sender sender = nullptr);

  float firstDelay = 2.0f;  // seconds before the first retry
  float maxDelay = 30.0f;   // the longest wait between two tries

  enum class Notice { Shown, Quiet };
  void Start(Behaviour& owner, Arrived arrived, Notice notice = Notice::Shown);

  // ---- state, for tests and status displays ----------------------------------------------------
  int Attempts() const { return attempts_; }  // requests sent in this round
  bool Waiting() const { return waiting_; }   // a round runs and its records did not arrive yet
  Node* NoticeNode() const { return notice_.Get(); }
  bool NoticeShown() const;

 private:
  void Send(uint64_t round);
  void Failed(uint64_t round);
  void ShowNotice(bool show);

  Sender sender_;
  // The owner of this object's requests and retries: a new round moves its epoch, so answers and
  // retries of the round before do nothing, and none outlives this object (core/ReplyHandle.h).
  TaskOwnerPtr requests_ = std::make_shared<TaskOwner>();
  Behaviour* owner_ = nullptr;
  TaskOwnerWeak ownerLife_;  // the owner's life: gone, nothing more is scheduled
  Arrived arrived_;
  uint64_t round_ = 0;
  int attempts_ = 0;
  bool waiting_ = false;
  bool quiet_ = false;
  NodeHandle notice_;
};

}  // namespace mirel
