#pragma once
// One HTTP request as the transport sends it: method, address, headers in the order given (a name
// may repeat), and either no body, raw bytes, or URL-encoded form fields.
//
//   HttpRequest request = HttpRequest::Post(url)
//                             .AddHeader("Content-Type", "application/json")
//                             .AddHeader("Authorization", "Bearer " + token)
//                             .WithBody(ToCompactString(body));

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

enum class HttpMethod { Get, Post, Put, Delete };

std::string_view HttpMethodName(HttpMethod method);

struct HttpHeader {
  std::string name;
  std::string value;
  bool operator==(const HttpHeader&) const = default;
};

struct HttpFormField {
  std::string name;
  std::string value;
};

enum class HttpBodyKind { None, Raw, Form };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<HttpHeader> headers;
  HttpBodyKind bodyKind = HttpBodyKind::None;
  std::string body;                 // the bytes sent when bodyKind is Raw
  std::vector<HttpFormField> form;  // URL-encoded and sent when bodyKind is Form
  // Largest response body accepted, in bytes; 0 takes the transport's setting. A larger answer
  // fails with a transport error instead of filling memory.
  size_t maxBodyBytes = 0;
  // Upper bound on the whole transfer; 0 takes the transport's setting (HttpSettings).
  std::chrono::milliseconds totalTimeout{0};

  static HttpRequest Get(std::string url);
  static HttpRequest Post(std::string url);
  static HttpRequest Put(std::string url);
  static HttpRequest Delete(std::string url);

  // Appends a header after those already given. An empty value is sent as an empty header.
  HttpRequest& AddHeader(std::string name, std::string value);
  // Raw body bytes; the caller gives the "Content-Type" header where it wants it in the order
  // (without one, "application/octet-stream" is sent after the caller's headers).
  HttpRequest& WithBody(std::string bytes);
  // Form body; "Content-Type: application/x-www-form-urlencoded" is sent after the caller's
  // headers unless the caller gave a Content-Type itself.
  HttpRequest& WithForm(std::vector<HttpFormField> fields);
  HttpRequest& WithMaxBodyBytes(size_t bytes);
  HttpRequest& WithTotalTimeout(std::chrono::milliseconds limit);

  // The first header of that name (case-insensitive), or nullptr.
  const HttpHeader* FindHeader(std::string_view name) const;
  // What makes this request unsendable, naming the fault; "" when it can be sent. Checks the
  // address, header names and values (no line breaks: they would forge headers) and the body.
  std::string Problem() const;
  // The address as sent: spaces and bytes beyond ASCII (Chinese file names in an address) are
  // percent-encoded, everything else stays as given.
  std::string WireUrl() const;
};

// ASCII case-insensitive comparison, as header names are compared.
bool HeaderNameEquals(std::string_view a, std::string_view b);

}  // namespace mirel
