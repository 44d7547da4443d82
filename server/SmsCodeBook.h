#pragma once
// The SMS login codes of the member service. There is no SMS gateway here, so the route that
// issues a code writes it to the server's log; this book only remembers which code belongs to
// which phone number, for how long, and how many wrong tries are left.
//
// Rules: a code has six digits and lives five minutes; a new code for the same number replaces
// the old one; a correct code is used up by the login it opens; after five wrong tries the code
// is void and a new one must be requested; a number may ask for at most ten codes an hour, and
// one client address for at most thirty (for any numbers), so that one client cannot fill the
// book and leave every other number "busy". What a client asked for is forgotten after an hour.
// Times are passed in (milliseconds since 1970) so the rules are tested without waiting.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

enum class SmsIssue { Issued, TooManyRequests, TooManyFromClient, BookFull };
enum class SmsCheck { Accepted, NoCode, Expired, Wrong, TooManyTries };

struct SmsLimits {
  int64_t lifetimeMs = 5 * 60 * 1000;
  int maxTries = 5;
  int maxIssuesPerHour = 10;
  // Phone numbers remembered at once; the book sweeps out stale ones before refusing.
  size_t maxPhones = 10000;
  int maxIssuesPerClientPerHour = 30;
  // Client addresses remembered at once (swept like the numbers).
  size_t maxClients = 10000;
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

  explicit SmsCodeBook(SmsLimits limits = {});

  // A code for `phone` asked for by the client at address `client`.
  Issued Issue(std::string_view phone, std::string_view client, int64_t nowMs);
  // The same without a client limit (the server's own tools and tests).
  Issued Issue(std::string_view phone, int64_t nowMs) { return Issue(phone, {}, nowMs); }
  // Checks a typed code; Accepted uses the code up.
  SmsCheck Check(std::string_view phone, std::string_view code, int64_t nowMs);

 private:
  struct Entry {
    std::string code;  // empty once used or voided
    int64_t expiresMs = 0;
    int triesLeft = 0;
    std::vector<int64_t> issuedMs;  // within the last hour
  };

  void Sweep(int64_t nowMs);

  SmsLimits limits_;
  std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::map<std::string, std::vector<int64_t>, std::less<>> clients_;  // address -> issue times in the last hour
};

}  // namespace mirel
