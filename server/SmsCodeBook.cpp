/*
 * Holds login codes in memory, so a restart forgets them. One mutex guards both maps: entries by
 * phone and issue times by client. Issue passes the client limit, then the phone limit, before it
 * records anything as issued; Check then spends that code or its tries.
 */
#include "server/SmsCodeBook.h"

#include <algorithm>

#include "server/Signature.h"

namespace mirel {
namespace {

constexpr int64_t kHourMs = 3600LL * 1000;

// The limit itself is dropped too: an issue at 0 stops counting at exactly 3,600,000 ms.
void DropOlderThan(std::vector<int64_t>& times, int64_t limit) {
  times.erase(std::remove_if(times.begin(), times.end(), [&](int64_t t) { return t <= limit; }),
              times.end());
}

}  // namespace

SmsCodeBook::SmsCodeBook(SmsLimits limits) : limits_(limits) {}

SmsCodeBook::Issued SmsCodeBook::Issue(std::string_view phone, std::string_view client, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  std::vector<int64_t>* clientTimes = nullptr;
  if (!client.empty()) {
    auto c = clients_.find(client);
    if (c == clients_.end()) {
      if (clients_.size() >= limits_.maxClients) Sweep(nowMs);
      if (clients_.size() >= limits_.maxClients) return {SmsIssue::BookFull, {}};
      c = clients_.emplace(std::string(client), std::vector<int64_t>{}).first;
    }
    clientTimes = &c->second;
    DropOlderThan(*clientTimes, nowMs - kHourMs);
    if (static_cast<int>(clientTimes->size()) >= limits_.maxIssuesPerClientPerHour)
      return {SmsIssue::TooManyFromClient, {}};
  }
  auto it = entries_.find(phone);
  if (it == entries_.end()) {
    if (entries_.size() >= limits_.maxPhones) Sweep(nowMs);
    if (entries_.size() >= limits_.maxPhones) return {SmsIssue::BookFull, {}};
    it = entries_.emplace(std::string(phone), Entry{}).first;
  }
  Entry& entry = it->second;
  DropOlderThan(entry.issuedMs, nowMs - kHourMs);
  if (static_cast<int>(entry.issuedMs.size()) >= limits_.maxIssuesPerHour) {
    return {SmsIssue::TooManyRequests, {}};
  }
  std::string code = limits_.fixedCode.empty() ? Signature::RandomDigits(6) : limits_.fixedCode;
  entry.code = code;
  entry.expiresMs = nowMs + limits_.lifetimeMs;
  entry.triesLeft = limits_.maxTries;
  entry.issuedMs.push_back(nowMs);
  if (clientTimes) clientTimes->push_back(nowMs);
  return {SmsIssue::Issued, std::move(code)};
}

SmsCheck SmsCodeBook::Check(std::string_view phone, std::string_view code, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(phone);
  // An empty code with tries left was used or found expired, so the first check after expiry
  // answers Expired and the next NoCode. With no tries left it falls through to TooManyTries.
  if (it == entries_.end() || (it->second.code.empty() && it->second.triesLeft > 0)) {
    return SmsCheck::NoCode;
  }
  Entry& entry = it->second;
  if (entry.triesLeft <= 0) return SmsCheck::TooManyTries;
  if (nowMs >= entry.expiresMs) {
    entry.code.clear();
    return SmsCheck::Expired;
  }
  if (!Signature::ConstantTimeEquals(entry.code, code)) {
    // With maxTries at 5, four misses answer Wrong and the fifth TooManyTries; from then on even
    // the right code is refused until a new one is issued.
    if (--entry.triesLeft <= 0) entry.code.clear();
    return entry.triesLeft <= 0 ? SmsCheck::TooManyTries : SmsCheck::Wrong;
  }
  entry.code.clear();
  entry.triesLeft = limits_.maxTries;  // used, not voided: a further check answers NoCode
  return SmsCheck::Accepted;
}

void SmsCodeBook::Sweep(int64_t nowMs) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    DropOlderThan(entry.issuedMs, nowMs - kHourMs);
    // An entry without a live code still stays while issue times remain, because erasing it would
    // reset the phone's hourly count.
    const bool live = !entry.code.empty() && nowMs < entry.expiresMs;
    it = (!live && entry.issuedMs.empty()) ? entries_.erase(it) : std::next(it);
  }
  for (auto it = clients_.begin(); it != clients_.end();) {
    DropOlderThan(it->second, nowMs - kHourMs);
    it = it->second.empty() ? clients_.erase(it) : std::next(it);
  }
}

}  // namespace mirel
