#pragma once
// Refuses a signed request that has been seen before. A signed login carries its timestamp, and
// the server accepts timestamps only within a window around its own time; so a signature needs
// remembering only until its timestamp leaves the window, after which the timestamp check alone
// refuses it; expired signatures are forgotten as time passes. Memory is bounded: when the guard
// is full it refuses new requests rather than forgetting live ones, and one client address may
// hold only a share of it, so that a flood from one client cannot refuse everyone's logins.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace mirel {

enum class ReplayVerdict { Fresh, Replayed, TooManyFromClient, Full };

class MemberReplayGuard {
 public:
  MemberReplayGuard(int64_t windowMs, size_t capacity = 100000, size_t perClient = 1000);

  // Records `signature` (of a request stamped `timestampMs`, sent from address `client`) and
  // answers Fresh, or Replayed when it was recorded before and has not expired.
  ReplayVerdict Admit(std::string_view signature, int64_t timestampMs, int64_t nowMs,
                      std::string_view client = {});

 private:
  struct Seen {
    int64_t forgetAfterMs;
    std::string client;
  };
  void Forget(int64_t nowMs);

  int64_t windowMs_;
  size_t capacity_;
  size_t perClient_;
  std::mutex mutex_;
  std::map<std::string, Seen, std::less<>> seen_;          // signature -> when to forget, sender
  std::multimap<int64_t, std::string> byExpiry_;          // forget after (ms) -> signature
  std::map<std::string, size_t, std::less<>> perClientCount_;  // address -> signatures held
};

}  // namespace mirel
