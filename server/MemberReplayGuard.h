#pragma once
// Refuses a signed request that has been seen before. A signed login carries its timestamp, and
// the server accepts timestamps only within a window around its own time; so a signature needs
// remembering only until its timestamp leaves the window, after which the timestamp check alone
// refuses it. Memory is bounded: when the guard is full even after forgetting expired entries it
// refuses new requests rather than forgetting live ones.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace mirel {

enum class ReplayVerdict { Fresh, Replayed, Full };

class MemberReplayGuard {
 public:
  MemberReplayGuard(int64_t windowMs, size_t capacity = 100000);

  // Records `signature` (of a request stamped `timestampMs`) and answers Fresh, or Replayed when
  // it was recorded before and has not expired.
  ReplayVerdict Admit(std::string_view signature, int64_t timestampMs, int64_t nowMs);

 private:
  int64_t windowMs_;
  size_t capacity_;
  std::mutex mutex_;
  std::map<std::string, int64_t, std::less<>> seen_;  // signature -> forget after (ms)
};

}  // namespace mirel
