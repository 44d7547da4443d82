/*
 * Issues one-time login codes and checks them, with all state in the store: one sms_codes row per
 * number and one guard_events row per code issued. Issuing runs in a transaction that counts the
 * past hour's events before it replaces the row's hash. Checking opens no transaction; each of its
 * updates matches on the hash it read, so a code replaced meanwhile stays untouched.
 */
#include "server/SmsCodeBook.h"

#include "server/Signature.h"
#include "server/Store.h"
#include "server/TokenHash.h"

namespace mirel {
namespace {

constexpr int64_t kHourMs = 3600LL * 1000;

// The bound is exclusive: an event exactly an hour old no longer counts.
int64_t CountSince(Store& store, const char* kind, std::string_view subject, int64_t sinceMs) {
  return std::get<int64_t>(store.Scalar("SELECT COUNT(*) FROM guard_events WHERE kind = ? AND subject = ? AND at_ms > ?",
                                        {std::string(kind), std::string(subject), sinceMs}));
}

void Record(Store& store, const char* kind, std::string_view subject, int64_t nowMs) {
  store.Exec("INSERT INTO guard_events(kind, subject, at_ms) VALUES(?, ?, ?)",
             {std::string(kind), std::string(subject), nowMs});
}

}  // namespace

SmsCodeBook::SmsCodeBook(Store& store, SmsLimits limits) : store_(store), limits_(std::move(limits)) {}

std::string SmsCodeBook::Hash(std::string_view phone, std::string_view code) const {
  // The number is part of the hash, so equal codes of two numbers differ in the store.
  return Sha256Hex(std::string(phone) + ":" + std::string(code));
}

SmsCodeBook::Issued SmsCodeBook::Issue(std::string_view phone, std::string_view client, int64_t nowMs) {
  Issued result{SmsIssue::Issued, {}};
  const std::string number(phone);
  store_.Transaction([&] {
    // Takes the number's row (creating it): two processes issuing for one number at once count
    // one after the other.
    store_.Exec("INSERT INTO sms_codes(phone, code_hash, expires_ms, tries_left) VALUES(?, '', 0, 0) "
                "ON CONFLICT(phone) DO UPDATE SET phone = excluded.phone",
                {number});
    // Returning from here still commits, but no event is recorded, so refused requests do not
    // prolong the limit.
    if (!client.empty() &&
        CountSince(store_, "sms-client", client, nowMs - kHourMs) >= limits_.maxIssuesPerClientPerHour) {
      result.status = SmsIssue::TooManyFromClient;
      return;
    }
    // With a limit of 10, ten events within the hour refuse the eleventh request.
    if (CountSince(store_, "sms-phone", number, nowMs - kHourMs) >= limits_.maxIssuesPerHour) {
      result.status = SmsIssue::TooManyRequests;
      return;
    }
    std::string code = limits_.fixedCode.empty() ? Signature::RandomDigits(6) : limits_.fixedCode;
    store_.Exec("UPDATE sms_codes SET code_hash = ?, expires_ms = ?, tries_left = ? WHERE phone = ?",
                {Hash(number, code), nowMs + limits_.lifetimeMs, int64_t{limits_.maxTries}, number});
    // Written in the same transaction as the code, so a rollback drops both and a failed issue
    // costs no attempt.
    Record(store_, "sms-phone", number, nowMs);
    if (!client.empty()) Record(store_, "sms-client", client, nowMs);
    result.code = std::move(code);
  });
  return result;
}

SmsCheck SmsCodeBook::Check(std::string_view phone, std::string_view code, int64_t nowMs) {
  const std::string number(phone);
  auto rows = store_.Query("SELECT code_hash, expires_ms, tries_left FROM sms_codes WHERE phone = ?", {number});
  if (rows.empty()) return SmsCheck::NoCode;
  const std::string stored = rows.front().Text(0);
  const int64_t expires = rows.front().Int(1);
  const int64_t triesLeft = rows.front().Int(2);
  // An empty hash with tries left means the code was used or had expired; with none left, wrong
  // tries voided it, which the next line reports.
  if (stored.empty() && triesLeft > 0) return SmsCheck::NoCode;
  if (triesLeft <= 0) return SmsCheck::TooManyTries;
  if (nowMs >= expires) {
    // The tries stay as they are, so later checks answer NoCode.
    store_.Exec("UPDATE sms_codes SET code_hash = '' WHERE phone = ? AND code_hash = ?", {number, stored});
    return SmsCheck::Expired;
  }
  if (!Signature::ConstantTimeEquals(stored, Hash(number, code))) {
    // One statement counts the try, so tries on two processes at once are both counted.
    auto left = store_.Query(
        "UPDATE sms_codes SET tries_left = tries_left - 1, "
        "code_hash = CASE WHEN tries_left <= 1 THEN '' ELSE code_hash END "
        "WHERE phone = ? AND code_hash = ? AND tries_left > 0 RETURNING tries_left",
        {number, stored});
    // With five tries, the fifth wrong one takes tries_left from 1 to 0, clears the hash and
    // answers TooManyTries at once. No row comes back when another call changed the code first,
    // and the answer is Wrong.
    if (!left.empty() && left.front().Int(0) <= 0) return SmsCheck::TooManyTries;
    return SmsCheck::Wrong;
  }
  // Used, not voided: a further check answers NoCode. Only one of two checks at once uses it.
  const int used = store_.Exec("UPDATE sms_codes SET code_hash = '', tries_left = ? WHERE phone = ? AND code_hash = ?",
                               {int64_t{limits_.maxTries}, number, stored});
  return used == 1 ? SmsCheck::Accepted : SmsCheck::NoCode;
}

}  // namespace mirel
