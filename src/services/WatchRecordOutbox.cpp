#include "services/WatchRecordOutbox.h"

#include <cctype>
#include <deque>
#include <utility>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/StoredTextAside.h"

namespace mirel {
namespace {

struct Entry {
  std::string user;
  std::string body;
};

struct State {
  PreferenceStore* prefs = nullptr;
  WatchRecordOutbox::Sender send;
  WatchRecordOutbox::UserSource user;
  std::deque<Entry> waiting;
  TaskOwnerPtr owner;
  ReplyHandle inFlight;
  bool sending = false;
};

// Created on first use, so it does not depend on the order in which static objects of other source
// files are initialised.
State& S() {
  static State state;
  return state;
}

// Rewrites the whole queue under one key; an empty queue deletes the key instead of storing an
// empty array.
void Mirror() {
  State& s = S();
  if (!s.prefs) return;
  bool ok = false;
  if (s.waiting.empty()) {
    ok = s.prefs->DeleteKey(WatchRecordOutbox::kOutboxKey);
  } else {
    JsonWriter array = JsonWriter::array();
    for (const Entry& e : s.waiting) array.push_back(JsonWriter{{"user", e.user}, {"body", e.body}});
    ok = s.prefs->SetString(WatchRecordOutbox::kOutboxKey, ToCompactString(array));
  }
  if (!ok) Log::Error("watch records: the {} waiting record(s) could not be kept in the preference store", s.waiting.size());
}

void Load() {
  State& s = S();
  s.waiting.clear();
  if (!s.prefs) return;
  const std::string text = s.prefs->GetString(WatchRecordOutbox::kOutboxKey);
  if (text.empty()) return;
  const JsonWriter array = JsonWriter::parse(text, nullptr, false);
  bool readable = array.is_array();
  if (readable) {
    for (const auto& e : array) {
      if (!e.is_object() || !e.contains("user") || !e["user"].is_string() || !e.contains("body") ||
          !e["body"].is_string()) {
        readable = false;
        break;
      }
      s.waiting.push_back({e["user"].get<std::string>(), e["body"].get<std::string>()});
    }
  }
  if (!readable) {
    // Drops the good entries read before the bad one, so a text is loaded completely or not at
    // all.
    s.waiting.clear();
    StoredTextAside::Keep(*s.prefs, WatchRecordOutbox::kOutboxKey, text);
    return;
  }
  Log::Info("watch records: {} record(s) from an earlier run wait to be sent", s.waiting.size());
}

// Whether an answer means the record did not land: a reply that is not a JSON object (a proxy's
// page, a broken body) or a server error in the envelope ("code" 500..599, answered with HTTP
// 200 all the same). A refusal of the record itself (another code) is an answer.
bool NotLanded(const std::string& reply, std::string& why) {
  const JsonDocument doc = JsonDocument::Parse(reply);
  if (!doc.Ok() || !doc.Root().IsObject()) {
    why = "the reply is not a JSON object";
    return true;
  }
  const std::string code = doc.Root()["code"].ToText();
  if (code.size() == 3 && code[0] == '5' && std::isdigit(static_cast<unsigned char>(code[1])) &&
      std::isdigit(static_cast<unsigned char>(code[2]))) {
    why = "the server reported an error (code " + code + ")";
    return true;
  }
  return false;
}

std::deque<Entry>::iterator NextOfCurrentUser() {
  State& s = S();
  // Without a user source the id is empty, the same value Add gives its records in that case, so
  // those still match.
  const std::string user = s.user ? s.user() : std::string();
  for (auto it = s.waiting.begin(); it != s.waiting.end(); ++it)
    if (it->user == user) return it;
  return s.waiting.end();
}

}  // namespace

void WatchRecordOutbox::Attach(PreferenceStore* prefs, Sender send, UserSource user) {
  State& s = S();
  s.inFlight.Cancel();
  // The cancelled request will not lower the flag any more; left raised, it would make Pump return
  // at once from then on.
  s.sending = false;
  s.owner = std::make_shared<TaskOwner>();  // replies for the earlier attachment call nothing
  s.prefs = prefs;
  s.send = prefs ? std::move(send) : Sender();
  s.user = std::move(user);
  if (prefs) Load();
  else s.waiting.clear();
}

void WatchRecordOutbox::Add(const std::string& body) {
  State& s = S();
  s.waiting.push_back({s.user ? s.user() : std::string(), body});
  if (s.waiting.size() > kMaxWaiting) {
    Log::Error("watch records: more than {} wait; the oldest is dropped: {}", kMaxWaiting, s.waiting.front().body);
    s.waiting.pop_front();
  }
  // Mirrored before sending, so the record is already handed to the store while its request is
  // under way.
  Mirror();
  if (!s.send) Log::Error("watch records: no content server attached; the record waits");
  Pump();
}

void WatchRecordOutbox::Pump() {
  State& s = S();
  if (s.sending || !s.send) return;
  auto next = NextOfCurrentUser();
  if (next == s.waiting.end()) return;
  const Entry entry = *next;
  s.sending = true;
  const TaskOwnerPtr owner = s.owner;
  s.inFlight = s.send(owner, entry.body, [entry](const std::optional<std::string>& reply) {
    State& st = S();
    st.sending = false;
    if (!reply) {
      Log::Error("watch records: sending failed; {} record(s) wait for the next try", st.waiting.size());
      return;
    }
    Log::Debug("添加观看记录返回: {}", *reply);
    if (std::string why; NotLanded(*reply, why)) {
      Log::Error("watch records: {}; {} record(s) wait for the next try", why, st.waiting.size());
      return;
    }
    // The record sent is the first of its user still waiting (nothing else removes records).
    for (auto it = st.waiting.begin(); it != st.waiting.end(); ++it) {
      if (it->user == entry.user && it->body == entry.body) {
        st.waiting.erase(it);
        break;
      }
    }
    Mirror();
    Pump();
  });
  if (!s.inFlight.Pending() && s.sending) {
    // Not sent at all (no HTTP client): it waits.
    s.sending = false;
  }
}

size_t WatchRecordOutbox::Waiting() { return S().waiting.size(); }

bool WatchRecordOutbox::Sending() { return S().sending; }

}  // namespace mirel
