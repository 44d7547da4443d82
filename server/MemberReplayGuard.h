#pragma once
// Refuses a signed login that has been seen before, on whichever server process sharing the store
// it arrives. A signed login carries its timestamp, and the server accepts timestamps only within
// a window around its own time; so a signature needs remembering only until its timestamp leaves
// the window, after which the timestamp check alone refuses it. Entries expire by time, never by
// room: the guard has no capacity to fill, so many addresses cannot make it refuse an honest new
// login. Floods are bounded per client address and per identity (logins within the window), so
// one address or one identity cannot log in without end either.

#include <cstdint>
#include <string_view>

namespace mirel {

class Store;

enum class ReplayVerdict { Fresh, Replayed, TooManyFromClient, TooManyForIdentity };

struct ReplayLimits {
  int64_t windowMs = 5 * 60 * 1000;
  int perClient = 1000;
  int perIdentity = 60;
};

class MemberReplayGuard {
 public:
  MemberReplayGuard(Store& store, ReplayLimits limits = {});

  // Records `signature` (of a request stamped `timestampMs`, sent from address `client` for the
  // identity `identity`) and answers Fresh, or why it is refused.
  ReplayVerdict Admit(std::string_view signature, int64_t timestampMs, int64_t nowMs, std::string_view client = {},
                      std::string_view identity = {});

 private:
  Store& store_;
  ReplayLimits limits_;
};

}  // namespace mirel
