#pragma once
// The SMS login codes of the member service, kept in the store so that every server process
// sharing it agrees: a code asked for on one is accepted by another, and wrong tries and hourly
// limits count across all of them. There is no SMS gateway here, so the route that issues a code
// writes it to the server's log; the store keeps only a hash of each code.
//
// Rules: a code has six digits and lives five minutes; a new code for the same number replaces
// the old one; a correct code is used up by the login it opens (by one login only, even when two
// processes check it at once); after five wrong tries the code is void and a new one must be
// requested; a number may ask for at most ten codes an hour, and one client address for at most
// thirty (for any numbers). Entries expire by time, never by room: however many addresses ask,
// a new number from a new address is never refused for want of space.
// Times are passed in (milliseconds since 1970) so the rules are tested without waiting.

#include <cstdint>
#include <string>
#include <string_view>

namespace mirel {

class Store;

enum class SmsIssue { Issued, TooManyRequests, TooManyFromClient };
enum class SmsCheck { Accepted, NoCode, Expired, Wrong, TooManyTries };

struct SmsLimits {
  int64_t lifetimeMs = 5 * 60 * 1000;
  int maxTries = 5;
  int maxIssuesPerHour = 10;
  int maxIssuesPerClientPerHour = 30;
  // The demo rule: when set (six digits), every code issued is this one instead of a random
  // one, so a demo or a scripted run can type it. Off by default.
  std::string fixedCode;
};

class SmsCodeBook {
 public:
  struct Issued {
    SmsIssue status;
    std::string code;  // the new code when status is Issued
  };

  // The book lives in `store` (its tables sms_codes and guard_events).
  explicit SmsCodeBook(Store& store, SmsLimits limits = {});

  // A code for `phone` asked for by the client at address `client`.
  Issued Issue(std::string_view phone, std::string_view client, int64_t nowMs);
  // The same without a client limit (the server's own tools and tests).
  Issued Issue(std::string_view phone, int64_t nowMs) { return Issue(phone, {}, nowMs); }
  // Checks a typed code; Accepted uses the code up.
  SmsCheck Check(std::string_view phone, std::string_view code, int64_t nowMs);

 private:
  std::string Hash(std::string_view phone, std::string_view code) const;

  Store& store_;
  SmsLimits limits_;
};

}  // namespace mirel
