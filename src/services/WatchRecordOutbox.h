#pragma once
// The watch records on their way to the content server. Every record goes through here, one
// request at a time and oldest first, so the server receives them in the order they were made.
// A record whose request fails (no connection, an HTTP error) stays, with every record behind
// it, and goes out the next time the outbox is pumped: when the next record is added, when a
// request of the record or favourite services succeeds, and after each login (so also after a
// restart). The waiting records are mirrored in the preference store under kOutboxKey.
//
//   WatchRecordOutbox::Attach(&prefs, send);     // at start; loads what an earlier run left
//   WatchRecordOutbox::Add(body);                // DataHandler_Record::AddWathRecord
//   WatchRecordOutbox::Pump();                   // after a login, after a request succeeded
//
// Each record belongs to the user logged in when it was made and is sent only while that user is
// logged in again (the token decides whose history it joins); records of other users wait.
// A record the server answers is done, a refusal too (it would be refused again); an answer that
// reports a server error in its envelope ("code" 500..599, even with HTTP 200) or is no JSON
// object is a failure to send, and the record waits as for a failed request.
// At most kMaxWaiting records wait; past that the oldest is dropped, and that is logged.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "core/ReplyHandle.h"

namespace mirel {

class PreferenceStore;

class WatchRecordOutbox {
 public:
  static inline const std::string kOutboxKey = "WatchRecordOutbox";
  static constexpr size_t kMaxWaiting = 1000;

  using Reply = std::function<void(const std::optional<std::string>&)>;
  // Sends one record's body for the owner; the reply (nothing when the request failed) goes to
  // the callback.
  using Sender = std::function<ReplyHandle(const TaskOwnerPtr& owner, const std::string& body, Reply reply)>;
  // The id of the user logged in now ("" when none).
  using UserSource = std::function<std::string()>;

  // The store the records wait in (null detaches: nothing more is sent, nothing is forgotten in
  // the store) and how to send one. Loads the records an earlier run left.
  static void Attach(PreferenceStore* prefs, Sender send, UserSource user);
  static void Add(const std::string& body);
  static void Pump();
  // Records waiting, of every user.
  static size_t Waiting();
  // A request is in flight.
  static bool Sending();
};

}  // namespace mirel
