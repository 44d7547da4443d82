/*
 * Builds requests through the chained Get, Post, AddHeader, WithBody and WithForm calls and checks
 * the state they leave behind. Problem() reports in words why a request cannot be sent, and
 * WireUrl() gives the address as it goes out. No server is contacted; the addresses are only data.
 */
#include "platform/http/HttpRequest.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(HttpRequestTest, KeepsHeadersInTheOrderGivenWithRepeats) {
  HttpRequest request = HttpRequest::Post("http://127.0.0.1/x")
                            .AddHeader("Content-Type", "application/json")
                            .AddHeader("X-Tag", "1")
                            .AddHeader("x-tag", "2");
  EXPECT_EQ(request.headers, (std::vector<HttpHeader>{{"Content-Type", "application/json"},
                                                      {"X-Tag", "1"},
                                                      {"x-tag", "2"}}));
  // The lookup ignores case and stops at the first match, so X-TAG finds X-Tag with "1" and not
  // the later x-tag. A miss gives a null pointer, which is why this is asserted before the next
  // line dereferences it.
  ASSERT_NE(request.FindHeader("X-TAG"), nullptr);
  EXPECT_EQ(request.FindHeader("X-TAG")->value, "1");
  EXPECT_EQ(request.FindHeader("Authorization"), nullptr);
}

TEST(HttpRequestTest, NamesWhatMakesARequestUnsendable) {
  struct Case {
    HttpRequest request;
    const char* problem;  // "" when sendable
  };
  const std::string url = "http://127.0.0.1:1/path?q=1";
  // A plain space in the address is sendable because WireUrl() escapes it, while tabs and line
  // breaks are refused. A header may have an empty value but not an empty name.
  for (const Case& c : {
           Case{HttpRequest::Get(url), ""},
           Case{HttpRequest::Get(url).AddHeader("Authorization", "Bearer "), ""},
           Case{HttpRequest::Post(url).AddHeader("X-Empty", ""), ""},
           Case{HttpRequest::Get(""), "no address"},
           Case{HttpRequest::Get("http://127.0.0.1/a b"), ""},
           Case{HttpRequest::Get("http://127.0.0.1/a\r\nX: y"), "control character"},
           Case{HttpRequest::Get("http://127.0.0.1/a\tb"), "control character"},
           Case{HttpRequest::Get(url).AddHeader("", "v"), "empty name"},
           Case{HttpRequest::Get(url).AddHeader("Bad Name", "v"), "\"Bad Name\""},
           Case{HttpRequest::Get(url).AddHeader("X:Y", "v"), "\"X:Y\""},
           Case{HttpRequest::Get(url).AddHeader("X", "a\r\nInjected: 1"), "line break"},
           Case{HttpRequest::Get(url).WithBody("x"), "GET request cannot carry a body"},
       }) {
    std::string problem = c.request.Problem();
    // No problem must be compared exactly: find("") succeeds on every string, so the substring
    // check below would pass whatever Problem() returned.
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "") << c.request.url;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.request.url << ": " << problem;
    }
  }
}

TEST(HttpRequestTest, EncodesSpacesAndNonAsciiBytesOfTheAddressOnly) {
  struct Case {
    const char* url;
    const char* wire;
  };
  // An existing %20 stays as it is and does not become %2520. A space in the path becomes %20, not
  // the + of a form body, and the separators ? & = # are kept.
  for (Case c : {Case{"http://h/a?b=1&c=%20", "http://h/a?b=1&c=%20"},
                 Case{"http://h/File/第一章 序.txt", "http://h/File/%E7%AC%AC%E4%B8%80%E7%AB%A0%20%E5%BA%8F.txt"},
                 Case{"http://h/x#frag", "http://h/x#frag"}}) {
    EXPECT_EQ(HttpRequest::Get(c.url).WireUrl(), c.wire) << c.url;
  }
}

TEST(HttpRequestTest, ABodyReplacesAFormAndTheOtherWayRound) {
  HttpRequest request = HttpRequest::Post("http://127.0.0.1/");
  // The setters change the request in place, so the checks below see the result without an
  // assignment.
  request.WithForm({{"a", "1"}}).WithBody("raw");
  EXPECT_EQ(request.bodyKind, HttpBodyKind::Raw);
  EXPECT_TRUE(request.form.empty());
  request.WithForm({{"a", "1"}});
  EXPECT_EQ(request.bodyKind, HttpBodyKind::Form);
  EXPECT_TRUE(request.body.empty());
}

}  // namespace
}  // namespace mirel
