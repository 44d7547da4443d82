#pragma once
// What a page shows about its requests, through the page base's one spinner and failure line
// (UI_BasePanel, shell/PageWait.h): the spinner while one has been out for more than half a
// second, the failure line (with the way back and the page's retry) when one ended without an
// answer (the services call nothing for a failed request or a reply that does not decode). An
// answer takes the line away.
//
//   watch_.Watch(DataHandler_Film::GetNewList(Owner(), id, watch_.Wrap<const BaseAssetList&>(
//       [this](const BaseAssetList& list) { Show(list); })));
//   ...
//   void Update(float dt) override { watch_.Update(dt, *this, [this] { Ask(); }); }

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ReplyHandle.h"

namespace mirel {

class UI_BasePanel;

class ReplyWatch {
 public:
  static inline const std::string kFailed = "加载失败，请稍后再试";  // the failure line's text
  static constexpr float kLoadingAfter = 0.5f;

  // Wraps a callback so that the watch knows it ran; pair it with the next Watch.
  template <class... Args, class F>
  std::function<void(Args...)> Wrap(F callback) {
    auto answered = std::make_shared<bool>(false);
    next_ = answered;
    return [answered, callback = std::move(callback)](Args... args) {
      *answered = true;
      callback(args...);
    };
  }
  // Watches the request whose callback the last Wrap made.
  void Watch(ReplyHandle handle);
  // Forgets every request (the page starts over: its spinner and failure line go at the next
  // Update); their answers still run.
  void Clear();

  // Once per frame: ages the requests and shows the spinner or the failure line (offering
  // `retry`, may be empty) on `page`.
  void Update(float dt, UI_BasePanel& page, const std::function<void()>& retry = {});
  bool Loading() const;
  // A request ended unanswered, and nothing was answered since.
  bool Failed() const { return failed_; }
  // A request ended unanswered since the last call (the caller may let a retry happen).
  bool TakeFailure();

 private:
  struct Entry {
    ReplyHandle handle;
    std::shared_ptr<bool> answered;
    float age = 0;
  };
  std::vector<Entry> entries_;
  std::shared_ptr<bool> next_;
  bool failed_ = false;
  bool newFailure_ = false;
  bool spinning_ = false;   // the page's spinner shows for this watch
  bool startOver_ = false;  // cleared: what the page showed for the earlier requests goes
};

}  // namespace mirel
