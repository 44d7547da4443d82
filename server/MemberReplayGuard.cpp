#include "server/MemberReplayGuard.h"

namespace mirel {

MemberReplayGuard::MemberReplayGuard(int64_t windowMs, size_t capacity)
    : windowMs_(windowMs), capacity_(capacity) {}

ReplayVerdict MemberReplayGuard::Admit(std::string_view signature, int64_t timestampMs,
                                       int64_t nowMs) {
  std::lock_guard lock(mutex_);
  if (auto it = seen_.find(signature); it != seen_.end()) {
    if (nowMs <= it->second) return ReplayVerdict::Replayed;
    seen_.erase(it);
  }
  if (seen_.size() >= capacity_) {
    for (auto it = seen_.begin(); it != seen_.end();) {
      it = nowMs > it->second ? seen_.erase(it) : std::next(it);
    }
    if (seen_.size() >= capacity_) return ReplayVerdict::Full;
  }
  seen_.emplace(std::string(signature), timestampMs + windowMs_);
  return ReplayVerdict::Fresh;
}

}  // namespace mirel
