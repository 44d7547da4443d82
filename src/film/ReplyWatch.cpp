/*
 * Follows a page's requests and turns their state into its spinner or failure line. Wrap leaves a
 * flag in next_ that the following Watch takes over, so the two must be called in pairs; Update
 * then drops finished entries and ages the rest.
 */
#include "film/ReplyWatch.h"

#include <algorithm>

#include "shell/UI_BasePanel.h"

namespace mirel {

void ReplyWatch::Watch(ReplyHandle handle) {
  Entry entry;
  entry.handle = std::move(handle);
  // Without a Wrap the flag stays false, so the request's end counts as a failure.
  entry.answered = next_ ? next_ : std::make_shared<bool>(false);
  next_.reset();
  entries_.push_back(std::move(entry));
}

void ReplyWatch::Clear() {
  entries_.clear();
  startOver_ = true;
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

void ReplyWatch::Update(float dt, UI_BasePanel& page, const std::function<void()>& retry) {
  bool slow = false;
  bool failedNow = false;
  bool answeredNow = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Tested before Pending(), since an answered request that is no longer pending would otherwise
    // count as failed.
    if (*it->answered) {
      failed_ = false;
      answeredNow = true;
      it = entries_.erase(it);
      continue;
    }
    if (!it->handle.Pending()) {
      failed_ = true;
      newFailure_ = true;
      failedNow = true;
      it = entries_.erase(it);
      continue;
    }
    it->age += dt;
    if (it->age > kLoadingAfter) slow = true;
    ++it;
  }
  if (slow) {
    if (!page.Waiting()) page.BeginWaiting();
    spinning_ = true;
    startOver_ = false;
    return;
  }
  // An answered entry later in the list clears failed_ again, and then no failure line is shown.
  if (failedNow && failed_) {
    page.ShowFailure(kFailed, retry);  // ends the spinner too
    spinning_ = false;
    startOver_ = false;
    return;
  }
  // The spinner this watch showed, or a failure line an answer overtook, goes.
  if (spinning_ || startOver_ || (answeredNow && page.FailureShown())) page.EndWaiting();
  spinning_ = false;
  startOver_ = false;
}

}  // namespace mirel
