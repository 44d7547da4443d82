/*
 * Sorts a finished request into success, transport failure or HTTP error, which FailureText()
 * turns into words, and looks up response headers by name.
 */
#include "platform/http/HttpResponse.h"

namespace mirel {

HttpOutcome HttpResponse::Outcome() const {
  // Tested first, so a transfer that broke off after a 200 still counts as a failure.
  if (!error.empty() || status <= 0) return HttpOutcome::TransportFailure;
  if (status >= 400) return HttpOutcome::HttpError;
  return HttpOutcome::Success;
}

std::string HttpResponse::FailureText() const {
  switch (Outcome()) {
    case HttpOutcome::Success: return "";
    case HttpOutcome::TransportFailure: return error.empty() ? "no answer" : error;
    case HttpOutcome::HttpError: return "HTTP " + std::to_string(status);
  }
  return "";
}

std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
  for (const HttpHeader& header : headers) {
    // The view points into this response and must not outlive it.
    if (HeaderNameEquals(header.name, name)) return std::string_view(header.value);
  }
  return std::nullopt;
}

}  // namespace mirel
