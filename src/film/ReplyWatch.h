#pragma once
// What a page shows about its requests: a loading line while one has been out for more than
// half a second, and a failure line (with the way back) when one ended without an answer (the
// services call nothing for a failed request or a reply that does not decode). The line is a
// Text of the page; an answer clears it.
//
//   watch_.Watch(DataHandler_Film::GetNewList(Owner(), id, watch_.Wrap<const BaseAssetList&>(
//       [this](const BaseAssetList& list) { Show(list); })));
//   ...
//   void Update(float dt) override { watch_.Update(dt, status.Get()); }

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ReplyHandle.h"

namespace mirel {

class Text;

class ReplyWatch {
 public:
  static inline const std::string kLoading = "正在加载…";
  static inline const std::string kFailed = "加载失败：服务器没有回应。长按触控板打开返回菜单";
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
  // Forgets every request (the page starts over); their answers still run.
  void Clear();

  // Once per frame: ages the requests and writes the status line into `status` (may be null).
  void Update(float dt, Text* status);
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
};

}  // namespace mirel
