/*
 * Turns the text of a web address into its parts, in stages that stop at the first failure. Checks
 * on the raw text come first, then libcurl parses it, and its parts are read out through Part. A
 * failed stage returns with only the error set, and the url is stored as the last step, so a
 * caller sees either a complete address or a reason.
 */
#include "platform/http/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace mirel {
namespace {

// Lets a unique_ptr own the curl handle, so the early returns in ParseHttpUrl free it too.
struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// One part of the parsed address; "" when the address has none.
std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  // curl reports an absent part as an error code, so absence and failure both end up as "".
  if (curl_url_get(u, part, &text, flags) != CURLUE_OK || !text) return {};
  std::string out(text);
  // The text was allocated by curl and must go back through curl_free, after the copy is made.
  curl_free(text);
  return out;
}

std::string Quoted(std::string_view text) {
  // Caps what an error text repeats, so a huge address cannot flood the log.
  std::string shown(text.substr(0, 200));
  return "\"" + shown + "\"";
}

}  // namespace

std::string ParsedUrl::BareHost() const {
  // "[::1]" has 5 characters, so substr(1, 3) gives "::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
  return host;
}

UrlParse ParseHttpUrl(std::string_view text) {
  UrlParse result;
  if (text.empty()) {
    result.error = "the address is empty";
    return result;
  }
  if (std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would count as blanks without
        // this cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7F;
      })) {
    result.error = Quoted(text) + " contains a blank or a control character";
    return result;
  }
  const std::string lower = [&] {
    std::string l(text.substr(0, 8));
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return l;
  }();
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
    result.error = Quoted(text) + " does not start with http:// or https://";
    return result;
  }
  std::unique_ptr<CURLU, UrlFree> u(curl_url());
  if (!u) {
    result.error = "out of memory for parsing an address";
    return result;
  }
  // A string_view need not end in a zero byte, which curl requires.
  const std::string copy(text);
  if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, copy.c_str(), 0); rc != CURLUE_OK) {
    result.error = Quoted(text) + ": " + curl_url_strerror(rc);
    return result;
  }
  ParsedUrl url;
  url.scheme = Part(u.get(), CURLUPART_SCHEME);
  url.host = Part(u.get(), CURLUPART_HOST);
  if (url.host.empty()) {
    result.error = Quoted(text) + " names no host";
    return result;
  }
  url.user = Part(u.get(), CURLUPART_USER);
  url.password = Part(u.get(), CURLUPART_PASSWORD);
  const std::string given = Part(u.get(), CURLUPART_PORT);
  const std::string port = given.empty() ? Part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT) : given;
  url.portGiven = !given.empty();
  const long number = port.empty() ? 0 : std::strtol(port.c_str(), nullptr, 10);
  // This range makes the narrowing to uint16_t below lossless; a missing port counts as 0 and
  // fails here too.
  if (number < 1 || number > 65535) {
    result.error = Quoted(text) + ": port " + (port.empty() ? "(none)" : port) + " is outside 1..65535";
    return result;
  }
  url.port = static_cast<uint16_t>(number);
  url.path = Part(u.get(), CURLUPART_PATH);
  if (url.path.empty()) url.path = "/";
  url.query = Part(u.get(), CURLUPART_QUERY);
  url.fragment = Part(u.get(), CURLUPART_FRAGMENT);
  result.url = std::move(url);
  return result;
}

}  // namespace mirel
