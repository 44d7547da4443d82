#pragma once
// Web addresses, parsed once by libcurl's URL API (the same parser that will send the requests),
// so a setting, a command-line address and a request agree on what an address means.
//
//   UrlParse p = ParseHttpUrl("http://127.0.0.1:9991/x");
//   if (!p) Log::Error("{}", p.error);          // "port 99999 ...", "malformed IPv6 address", ...
//   p.url->host == "127.0.0.1"; p.url->port == 9991;
//
// Only http and https addresses with a host are accepted; blanks and control characters are
// refused before curl sees the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirel {

struct ParsedUrl {
  std::string scheme;    // "http" or "https", lower case
  std::string user;      // "" when none
  std::string password;  // "" when none
  std::string host;      // as curl gives it (an IPv6 address in brackets)
  uint16_t port = 0;     // the given port, or the scheme's default
  bool portGiven = false;
  std::string path;      // at least "/"
  std::string query;     // without the "?"; "" when none
  std::string fragment;  // without the "#"; "" when none

  // The host without the brackets of an IPv6 address (for connecting a socket).
  std::string BareHost() const;
};

struct UrlParse {
  std::optional<ParsedUrl> url;
  std::string error;  // what is wrong with the address, when url is absent
  explicit operator bool() const { return url.has_value(); }
};

UrlParse ParseHttpUrl(std::string_view text);

}  // namespace mirel
