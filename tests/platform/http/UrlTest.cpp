// Addresses through libcurl's URL API: what is taken apart, and what is refused with its reason.

#include "platform/http/Url.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

// The rows cover what is easily lost. With no port written, https gives 443 and portGiven stays
// false, while a written :80 counts as given though it equals the default. A missing path reads as
// "/", and the query and fragment of "/a/b?c=1#f" are left out of it.
TEST(ParseHttpUrl, TakesHostPortAndPathApartWithTheSchemesDefaultPort) {
  struct Case {
    const char* text;
    const char* host;   // BareHost()
    uint16_t port;
    bool portGiven;
    const char* path;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9991", "127.0.0.1", 9991, true, "/"},
      {"https://example.org/a/b?c=1#f", "example.org", 443, false, "/a/b"},
      {"HTTP://Host:80/", "Host", 80, true, "/"},
      {"http://[::1]:8080/x", "::1", 8080, true, "/x"},
      {"http://user:pw@h/p", "h", 80, false, "/p"},
  };
  for (const Case& c : cases) {
    UrlParse p = ParseHttpUrl(c.text);
    // Stops the test on a refusal, since the checks below read through p.url.
    ASSERT_TRUE(p) << c.text << ": " << p.error;
    EXPECT_EQ(p.url->BareHost(), c.host) << c.text;
    EXPECT_EQ(p.url->port, c.port) << c.text;
    EXPECT_EQ(p.url->portGiven, c.portGiven) << c.text;
    EXPECT_EQ(p.url->path, c.path) << c.text;
  }
}

TEST(ParseHttpUrl, RefusesWhatIsNoHttpAddressSayingWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:99999", "Port number"},
      {"http://a:b:c", "Port number"},
      {"http://[::1", "\"http://[::1\": "},
      {"http://h:0", "outside 1..65535"},
      {"http://", "\"http://\": "},
      {"ftp://h/", "does not start with http:// or https://"},
      {"localhost:9991", "does not start with http:// or https://"},
      {"http://a b", "blank or a control character"},
      {"http://h/\r\nX: 1", "blank or a control character"},
      {"", "empty"},
  };
  for (const auto& [text, reason] : cases) {
    UrlParse p = ParseHttpUrl(text);
    EXPECT_FALSE(p) << text;
    EXPECT_NE(p.error.find(reason), std::string::npos) << text << ": " << p.error;
  }
}

}  // namespace
}  // namespace mirel
