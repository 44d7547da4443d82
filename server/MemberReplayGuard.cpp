/*
 * Decides on a login from two store tables: login_signatures holds one row per remembered
 * signature, guard_events the admitted logins that are counted. Admit looks for the signature,
 * checks both limits, inserts the signature and only then adds the events, so a refused login does
 * not raise the counts.
 */
#include "server/MemberReplayGuard.h"

#include <string>

#include "server/Store.h"

namespace mirel {
namespace {

// The bound is strict: an event exactly at `sinceMs` no longer counts.
int64_t CountSince(Store& store, const char* kind, std::string_view subject, int64_t sinceMs) {
  return std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM guard_events WHERE kind = ? AND subject = ? AND at_ms > ?",
                                        {std::string(kind), std::string(subject), sinceMs}));
}

}  // namespace

MemberReplayGuard::MemberReplayGuard(Store& store, ReplayLimits limits) : store_(store), limits_(limits) {}

ReplayVerdict MemberReplayGuard::Admit(std::string_view signature, int64_t timestampMs, int64_t nowMs,
                                       std::string_view client, std::string_view identity) {
  const std::string sig(signature);
  const int64_t since = nowMs - limits_.windowMs;
  // A signature whose window has passed is forgotten (its timestamp is refused before this).
  store_.Exec("DELETE FROM login_signatures WHERE signature = ? AND forget_after_ms < ?", {sig, nowMs});
  if (!store_.Query("SELECT 1 FROM login_signatures WHERE signature = ?", {sig}).empty()) return ReplayVerdict::Replayed;
  // An empty client is neither limited nor counted. With a limit of 1000, a count of 999 still
  // admits and 1000 refuses.
  if (!client.empty() && CountSince(store_, "login-client", client, since) >= limits_.perClient)
    return ReplayVerdict::TooManyFromClient;
  if (!identity.empty() && CountSince(store_, "login-phone", identity, since) >= limits_.perIdentity)
    return ReplayVerdict::TooManyForIdentity;
  // The signature's key decides: of two processes admitting it at once, one inserts the row.
  const int inserted = store_.Exec(
      "INSERT INTO login_signatures(signature, forget_after_ms) VALUES(?, ?) ON CONFLICT(signature) DO NOTHING",
      {sig, timestampMs + limits_.windowMs});
  // No row inserted means another process stored the signature after the query above.
  if (inserted == 0) return ReplayVerdict::Replayed;
  if (!client.empty())
    store_.Exec("INSERT INTO guard_events(kind, subject, at_ms) VALUES('login-client', ?, ?)", {std::string(client), nowMs});
  if (!identity.empty())
    store_.Exec("INSERT INTO guard_events(kind, subject, at_ms) VALUES('login-phone', ?, ?)",
                {std::string(identity), nowMs});
  return ReplayVerdict::Fresh;
}

}  // namespace mirel
