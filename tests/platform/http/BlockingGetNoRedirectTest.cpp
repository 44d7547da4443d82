/*
 * Looks up addresses on a loopback server with a blocking call and checks that the first answer's
 * status and Location come back as they were sent. The fixture registers the routes before each
 * test, and a table compares status, ok(), location and error for each of them. The other tests
 * cover a server that has stopped, an empty address, and a lookup on a worker thread while the
 * test thread pumps a normal request through the same transport.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "platform/http/CurlTransport.h"

namespace mirel {
namespace {

using testing_http::LoopbackServer;
using testing_http::PumpUntil;

class BlockingGetNoRedirectTest : public testing::Test {
 protected:
  BlockingGetNoRedirectTest() {
    auto& http = server_.Http();
    http.Get("/play/7", [](const httplib::Request&, httplib::Response& res) {
      res.status = 302;
      res.set_header("Location", "http://media.example/stream/7.m3u8?sig=a%2Fb");
      // A body of 1 MiB follows the headers, although the lookup has its result once the headers
      // are in.
      res.set_content(std::string(1 << 20, 'x'), "text/plain");  // never read
    });
    http.Get("/relative", [](const httplib::Request&, httplib::Response& res) {
      res.status = 301;
      res.set_header("Location", "/elsewhere");
    });
    http.Get("/plain", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("no redirect here", "text/plain");
    });
    http.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      // Shows that Location is reported whatever the status is, while ok() still turns false for
      // the 404.
      res.set_header("Location", "/ignored-but-reported");
    });
    http.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("ok", "text/plain");
    });
  }

  LoopbackServer server_;
  CurlTransport transport_;
};

TEST_F(BlockingGetNoRedirectTest, ReturnsTheStatusAndTheLocationHeaderWithoutFollowingIt) {
  struct Case {
    const char* path;
    long status;
    bool ok;
    // nullopt means that the answer had no Location header, which an empty string could not tell
    // apart from an empty one.
    std::optional<std::string> location;
  };
  for (const Case& c : {Case{"/play/7", 302, true, "http://media.example/stream/7.m3u8?sig=a%2Fb"},
                        Case{"/relative", 301, true, "/elsewhere"},
                        Case{"/plain", 200, true, std::nullopt},
                        Case{"/gone", 404, false, "/ignored-but-reported"}}) {
    RedirectLookup lookup = transport_.BlockingGetNoRedirect(server_.Url(c.path));
    EXPECT_EQ(lookup.status, c.status) << c.path;
    EXPECT_EQ(lookup.ok(), c.ok) << c.path;
    EXPECT_EQ(lookup.location, c.location) << c.path;
    EXPECT_EQ(lookup.error, "") << c.path;
  }
}

TEST_F(BlockingGetNoRedirectTest, FailsWithATransportErrorWhenNothingAnswers) {
  // Read before stop(), while the server still holds its port.
  int port = server_.Port();
  server_.Http().stop();  // the port is known and now nothing listens on it
  RedirectLookup lookup =
      transport_.BlockingGetNoRedirect("http://127.0.0.1:" + std::to_string(port) + "/play/7");
  EXPECT_FALSE(lookup.ok());
  EXPECT_FALSE(lookup.error.empty());
  EXPECT_FALSE(lookup.location.has_value());

  RedirectLookup malformed = transport_.BlockingGetNoRedirect("");
  EXPECT_FALSE(malformed.ok());
  EXPECT_NE(malformed.error.find("no address"), std::string::npos) << malformed.error;
}

TEST_F(BlockingGetNoRedirectTest, RunsOnAWorkerThreadWhileTheMainThreadPumps) {
  RedirectLookup lookup;
  std::thread worker([&] { lookup = transport_.BlockingGetNoRedirect(server_.Url("/play/7")); });
  std::optional<HttpResponse> pumped;
  transport_.Send(HttpRequest::Get(server_.Url("/ok")),
                  [&](HttpResponse response) { pumped = std::move(response); });
  // EXPECT and not ASSERT: returning here would destroy a joinable std::thread, which terminates
  // the program.
  EXPECT_TRUE(PumpUntil(transport_, [&] { return pumped.has_value(); }));
  // The worker writes lookup without a lock, so it may be read only after this join.
  worker.join();
  EXPECT_EQ(lookup.status, 302);
  ASSERT_TRUE(pumped.has_value());
  EXPECT_EQ(pumped->body, "ok");
}

}  // namespace
}  // namespace mirel
