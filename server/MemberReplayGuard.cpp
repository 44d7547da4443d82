/*
 * Keeps each admitted signature in two maps, one by signature and one by expiry, plus a count per
 * client. Admit() first drops what has expired and updates all three under one lock, so they stay
 * in step; Forget() relies on its caller holding that lock.
 */
#include "server/MemberReplayGuard.h"

namespace mirel {

MemberReplayGuard::MemberReplayGuard(int64_t windowMs, size_t capacity, size_t perClient)
    : windowMs_(windowMs), capacity_(capacity), perClient_(perClient) {}

void MemberReplayGuard::Forget(int64_t nowMs) {
  // Strictly greater: a timestamp exactly `windowMs_` old is still accepted by the login check, so
  // its signature must still be known.
  while (!byExpiry_.empty() && nowMs > byExpiry_.begin()->first) {
    auto expired = byExpiry_.begin();
    auto it = seen_.find(expired->second);
    if (it != seen_.end() && it->second.forgetAfterMs == expired->first) {
      if (auto c = perClientCount_.find(it->second.client); c != perClientCount_.end() && --c->second == 0)
        perClientCount_.erase(c);
      seen_.erase(it);
    }
    byExpiry_.erase(expired);
  }
}

ReplayVerdict MemberReplayGuard::Admit(std::string_view signature, int64_t timestampMs, int64_t nowMs,
                                       std::string_view client) {
  std::lock_guard lock(mutex_);
  Forget(nowMs);
  // Tested before the limits, so a repeat is reported as Replayed even when the guard is full.
  if (seen_.find(signature) != seen_.end()) return ReplayVerdict::Replayed;
  auto count = perClientCount_.find(client);
  if (count != perClientCount_.end() && count->second >= perClient_) return ReplayVerdict::TooManyFromClient;
  if (seen_.size() >= capacity_) return ReplayVerdict::Full;
  const int64_t forgetAfter = timestampMs + windowMs_;
  seen_.emplace(std::string(signature), Seen{forgetAfter, std::string(client)});
  byExpiry_.emplace(forgetAfter, std::string(signature));
  if (count == perClientCount_.end()) count = perClientCount_.emplace(std::string(client), 0).first;
  ++count->second;
  return ReplayVerdict::Fresh;
}

}  // namespace mirel
