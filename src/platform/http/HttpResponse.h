#pragma once
// What a finished request gives its callback. A request fails when the transport could not
// complete it (no connection, refused, broken off, timed out, too large: `error` says which) or
// when the server answered with a status of 400 or more; everything else is a success.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/HttpRequest.h"

namespace mirel {

enum class HttpOutcome { Success, TransportFailure, HttpError };

struct HttpResponse {
  long status = 0;           // last HTTP status received; 0 when no answer came
  std::string body;          // the body received (what arrived, even when the transfer broke off)
  std::vector<HttpHeader> headers;  // of the last answer (after redirects), in order received
  std::string error;         // transport error text; empty when the transfer completed
  std::string effectiveUrl;  // the address finally answered, after redirects

  bool ok() const { return Outcome() == HttpOutcome::Success; }
  HttpOutcome Outcome() const;
  // For logs: the transport error, or "HTTP <status>", or "" on success.
  std::string FailureText() const;
  // The first header of that name (case-insensitive).
  std::optional<std::string_view> Header(std::string_view name) const;
};

}  // namespace mirel
