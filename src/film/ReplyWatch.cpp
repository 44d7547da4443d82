/*
 * Tells answered requests from failed ones by pairing each handle with a flag that the wrapped
 * callback sets. Wrap leaves the flag in next_, Watch takes it, and Update drops finished entries
 * and picks the status line, where loading wins over failure.
 */
#include "film/ReplyWatch.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/Text.h"

namespace mirel {

void ReplyWatch::Watch(ReplyHandle handle) {
  Entry entry;
  entry.handle = std::move(handle);
  entry.answered = next_ ? next_ : std::make_shared<bool>(false);
  next_.reset();
  entries_.push_back(std::move(entry));
}

void ReplyWatch::Clear() {
  entries_.clear();
  failed_ = false;
  newFailure_ = false;
}

bool ReplyWatch::Loading() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle.Pending(); });
}

bool ReplyWatch::TakeFailure() {
  const bool failure = newFailure_;
  newFailure_ = false;
  return failure;
}

void ReplyWatch::Update(float dt, Text* status) {
  bool slow = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The flag is tested before Pending, because an answered request that is no longer pending
    // would otherwise count as a failure.
    if (*it->answered) {
      failed_ = false;
      it = entries_.erase(it);
      continue;
    }
    if (!it->handle.Pending()) {
      failed_ = true;
      newFailure_ = true;
      it = entries_.erase(it);
      continue;
    }
    it->age += dt;
    if (it->age > kLoadingAfter) slow = true;
    ++it;
  }
  if (!status) return;
  const std::string& line = slow ? kLoading : failed_ ? kFailed : std::string();
  if (status->text != line) status->text = line;
  status->GetNode().SetActive(!line.empty());
}

}  // namespace mirel
