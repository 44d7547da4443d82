/*
 * Builds requests, checks them and prepares their address for sending. The factories and chained
 * setters fill in plain fields without checking them; Problem() then judges the finished request
 * as a whole, so setters may be called in any order. The transport calls it before WireUrl(),
 * which only encodes and rejects nothing.
 */
#include "platform/http/HttpRequest.h"

#include <algorithm>
#include <cstring>

namespace mirel {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The characters a header name may hold (an HTTP "token").
bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating NUL of its list, so without the second test a NUL byte would
  // count as a name character.
  return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool HasControlChar(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

bool HasLineBreakOrNul(std::string_view text) {
  // The length of 3 is given because the set contains a NUL, at which a plain C string would end.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

HttpRequest Make(HttpMethod method, std::string url) {
  HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  return request;
}

}  // namespace

std::string_view HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
  }
  return "GET";
}

bool HeaderNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

HttpRequest HttpRequest::Get(std::string url) { return Make(HttpMethod::Get, std::move(url)); }
HttpRequest HttpRequest::Post(std::string url) { return Make(HttpMethod::Post, std::move(url)); }
HttpRequest HttpRequest::Put(std::string url) { return Make(HttpMethod::Put, std::move(url)); }
HttpRequest HttpRequest::Delete(std::string url) {
  return Make(HttpMethod::Delete, std::move(url));
}

HttpRequest& HttpRequest::AddHeader(std::string name, std::string value) {
  headers.push_back({std::move(name), std::move(value)});
  return *this;
}

HttpRequest& HttpRequest::WithBody(std::string bytes) {
  // Raw and form bodies exclude each other: each setter switches the kind and clears the other's
  // data, so the last call decides what is sent.
  bodyKind = HttpBodyKind::Raw;
  body = std::move(bytes);
  form.clear();
  return *this;
}

HttpRequest& HttpRequest::WithForm(std::vector<HttpFormField> fields) {
  bodyKind = HttpBodyKind::Form;
  form = std::move(fields);
  body.clear();
  return *this;
}

HttpRequest& HttpRequest::WithTotalTimeout(std::chrono::milliseconds limit) {
  totalTimeout = limit;
  return *this;
}

HttpRequest& HttpRequest::WithMaxBodyBytes(size_t bytes) {
  maxBodyBytes = bytes;
  return *this;
}

const HttpHeader* HttpRequest::FindHeader(std::string_view name) const {
  for (const HttpHeader& header : headers) {
    // The pointer goes into the headers vector, so a later AddHeader can invalidate it.
    if (HeaderNameEquals(header.name, name)) return &header;
  }
  return nullptr;
}

std::string HttpRequest::Problem() const {
  if (url.empty()) return "the request has no address";
  // Stricter than the check on header values, which lets a tab through: here each byte below 0x20,
  // and 0x7F, is refused. WireUrl() would pass such bytes on unchanged.
  if (HasControlChar(url)) {
    // Quotes at most 200 bytes, so a huge address does not flood the message.
    return "the address holds a control character: " + url.substr(0, 200);
  }
  for (const HttpHeader& header : headers) {
    if (header.name.empty()) return "a header has an empty name";
    if (!std::all_of(header.name.begin(), header.name.end(), IsTokenChar)) {
      return "header name \"" + header.name + "\" holds a character not allowed in a name";
    }
    if (HasLineBreakOrNul(header.value)) {
      return "the value of header \"" + header.name + "\" holds a line break or NUL";
    }
  }
  if (method == HttpMethod::Get && bodyKind != HttpBodyKind::None) {
    return "a GET request cannot carry a body";
  }
  return "";
}

std::string HttpRequest::WireUrl() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    // '%' is left alone, so an address that is already encoded is not encoded twice: "a b%20c"
    // becomes "a%20b%20c".
    if (u == ' ' || u >= 0x80) {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace mirel
