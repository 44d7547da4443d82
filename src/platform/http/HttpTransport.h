#pragma once
// The HTTP transport: requests run without blocking the frame, and their callbacks run inside a
// later Pump(), which the engine calls once per frame in its network-completions phase.
//
// - Any number of requests may be in flight; callbacks run one at a time in the order the
//   requests finished, which need not be the order they were sent.
// - A callback never runs inside Send(), even for a request that fails at once.
// - A cancelled request never calls back. Destroying the transport drops every request in flight
//   without calling back.
// - Send, Cancel and Pump belong to the main thread. A callback may send and cancel requests; it
//   must not destroy the transport.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace mirel {

// Names one sent request, for cancelling it. Copyable; a default handle names nothing.
class HttpRequestHandle {
 public:
  HttpRequestHandle() = default;
  explicit HttpRequestHandle(uint64_t id) : id_(id) {}
  uint64_t Id() const { return id_; }
  bool Valid() const { return id_ != 0; }
  bool operator==(const HttpRequestHandle&) const = default;

 private:
  uint64_t id_ = 0;
};

using HttpCallback = std::function<void(HttpResponse)>;

// The answer to a GET that does not follow redirects.
struct RedirectLookup {
  long status = 0;
  std::optional<std::string> location;  // the "Location" header, verbatim; absent when none
  std::string error;                    // transport error text; empty when an answer came

  // An answer came and its status is below 400.
  bool ok() const { return error.empty() && status > 0 && status < 400; }
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // Starts the request. The callback (which may be empty) runs in a later Pump().
  virtual HttpRequestHandle Send(HttpRequest request, HttpCallback callback) = 0;
  // Stops the request and forgets its callback. False when it already called back (or the handle
  // names nothing).
  virtual bool Cancel(HttpRequestHandle handle) = 0;
  // Moves every transfer forward without blocking and runs the callbacks of those that finished.
  virtual void Pump() = 0;
  // Requests sent whose callback has not run and that were not cancelled.
  virtual size_t Pending() const = 0;
  // Blocks for at most `limit` until some transfer has something to do (for tools and tests that
  // drive the transport themselves; the frame never waits).
  virtual void Wait(std::chrono::milliseconds limit) = 0;

  // One blocking GET that does not follow redirects: the status and the "Location" header. Safe to
  // call from any thread, also while the main thread pumps; the body is not read.
  virtual RedirectLookup BlockingGetNoRedirect(const std::string& url) = 0;
};

}  // namespace mirel
