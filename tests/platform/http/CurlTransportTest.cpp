/*
 * Drives CurlTransport against a loopback HTTP server and checks what each side sees. A test hands
 * a request and a callback to Send, then calls Pump until the callback has stored the response;
 * callbacks run inside Pump, on the test's own thread. Server handlers run on other threads, so
 * the last /echo request is kept under a mutex, and a gate lets a test hold /slow answers until it
 * has checked the state in between. Requests with an empty address fail without the network, which
 * makes the tests of callback order independent of timing.
 */
#include "platform/http/CurlTransport.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

using testing_http::Gate;
using testing_http::LoopbackServer;
using testing_http::PumpUntil;

// What the server saw of the last request to /echo.
struct Seen {
  std::string method;
  std::string body;
  std::multimap<std::string, std::string> headers;  // names lower-cased
  std::multimap<std::string, std::string> params;
};

class CurlTransportTest : public testing::Test {
 protected:
  CurlTransportTest() {
    auto& http = server_.Http();
    http.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Reply", "one");
      res.set_header("Set-Cookie", "a=1");
      // set_header adds to a multimap, so the answer carries two Set-Cookie lines.
      res.set_header("Set-Cookie", "b=2");
      res.set_content("hello 世界", "text/plain; charset=utf-8");
    });
    http.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/ok", 302);
    });
    http.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/loop", 302);
    });
    http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      // Leads from a web address to a local file, to show that the scheme is checked on redirects
      // too.
      res.set_redirect("file:///etc/hostname", 302);
    });
    http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    http.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Counts the request as entered and holds it until gate_.Open(), so a test knows that it is
      // in flight.
      gate_.Pass();
      res.set_content("slow", "text/plain");
    });
    http.Get("/File/(.*)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("file " + req.matches[1].str(), "text/plain; charset=utf-8");
    });
    // Two bytes a second, for as long as the client stays (or the test ends).
    http.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        // The half second before each write is slept in slices of 100 ms, so the handler notices
        // stopDrip_ within about one slice. Returning false then ends the chunked answer.
        for (int i = 0; i < 5 && !stopDrip_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (stopDrip_) return false;
        return sink.write("xx", 2);
      });
    });
    http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10000, 'x'), "text/plain");
    });
    auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seenMutex_);
      // Replaces the whole record, so that no header or parameter of an earlier request is left
      // for a later check.
      seen_ = Seen{req.method, req.body, {}, {}};
      for (const auto& [name, value] : req.headers) {
        std::string lower = name;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold for non-ASCII bytes.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        seen_.headers.emplace(lower, value);
      }
      // The library puts query parameters and decoded form fields into params, so a form test can
      // compare the fields after decoding.
      for (const auto& [name, value] : req.params) seen_.params.emplace(name, value);
      res.set_content("echoed", "text/plain");
    };
    http.Get("/echo", echo);
    http.Post("/echo", echo);
    http.Put("/echo", echo);
    http.Delete("/echo", echo);
  }
  ~CurlTransportTest() override {
    // The destructor body runs before any member is destroyed. Handlers still waiting at the gate
    // or in the drip loop are let go here, so that the server can finish them when it stops.
    gate_.Open();
    stopDrip_ = true;
  }

  // Sends and pumps until the callback ran; the response, or nullopt when it never came.
  std::optional<HttpResponse> Fetch(HttpRequest request) {
    std::optional<HttpResponse> result;
    transport_.Send(std::move(request), [&](HttpResponse response) { result = std::move(response); });
    // The callback writes to result by reference, and this loop is what makes it run; without
    // pumping, the request would stay pending.
    PumpUntil(transport_, [&] { return result.has_value(); });
    return result;
  }
  Seen LastSeen() {
    // Returns a copy made under the lock, so the caller can read it while the server handles
    // another request.
    std::lock_guard lock(seenMutex_);
    return seen_;
  }
  static std::string HeaderOf(const Seen& seen, const std::string& lowerName) {
    auto it = seen.headers.find(lowerName);
    return it == seen.headers.end() ? "<none>" : it->second;
  }

  Gate gate_;
  std::atomic<bool> stopDrip_{false};
  std::mutex seenMutex_;
  Seen seen_;
  LoopbackServer server_;  // after what its handlers use, so it stops first
  // Declared last and so destroyed first: its open connections are gone before the server stops.
  CurlTransport transport_;
};

TEST_F(CurlTransportTest, DeliversStatusBodyAndHeadersInALaterPump) {
  std::optional<HttpResponse> result;
  transport_.Send(HttpRequest::Get(server_.Url("/ok")),
                  [&](HttpResponse response) { result = std::move(response); });
  // Send may only queue the request. A caller can therefore finish its own setup before the
  // callback runs.
  EXPECT_FALSE(result.has_value()) << "called back inside Send";
  EXPECT_EQ(transport_.Pending(), 1u);
  ASSERT_TRUE(PumpUntil(transport_, [&] { return result.has_value(); }));
  EXPECT_TRUE(result->ok()) << result->FailureText();
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "hello 世界");
  EXPECT_EQ(result->error, "");
  // The server sent "X-Reply", so this also checks that the lookup ignores case.
  EXPECT_EQ(result->Header("x-reply"), "one");
  EXPECT_EQ(result->Header("Content-Type"), "text/plain; charset=utf-8");
  std::vector<std::string> cookies;
  // Walks the full list because Header() yields a single value, while both cookies have to survive
  // as separate entries in the order sent.
  for (const HttpHeader& header : result->headers) {
    if (header.name == "Set-Cookie") cookies.push_back(header.value);
  }
  EXPECT_EQ(cookies, (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(transport_.Pending(), 0u);
}

TEST_F(CurlTransportTest, ClassifiesEachKindOfAnswer) {
  struct Case {
    const char* path;
    long status;
    bool ok;
    const char* body;
    const char* errorPart;  // "" when there is no transport error
  };
  // The /loop row has both a status and an error: the transport gives up on the redirects and
  // keeps the last 302, so ok() is false because of the error.
  const std::vector<Case> cases = {
      {"/ok", 200, true, "hello 世界", ""},
      {"/redirect", 200, true, "hello 世界", ""},  // followed by the transport
      {"/missing", 404, false, "not here", ""},
      {"/fail", 500, false, "boom", ""},
      {"/loop", 302, false, "", "redirects"},
  };
  // Sized before the first Send, because each callback writes to results[i] by its own index, in
  // whatever order the answers arrive.
  std::vector<std::optional<HttpResponse>> results(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {  // all in flight at once
    transport_.Send(HttpRequest::Get(server_.Url(cases[i].path)),
                    [&results, i](HttpResponse response) { results[i] = std::move(response); });
  }
  ASSERT_TRUE(PumpUntil(transport_, [&] { return transport_.Pending() == 0; }));
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(results[i].has_value()) << c.path;
    EXPECT_EQ(results[i]->status, c.status) << c.path;
    EXPECT_EQ(results[i]->ok(), c.ok) << c.path;
    EXPECT_EQ(results[i]->body, c.body) << c.path;
    if (std::string(c.errorPart).empty()) {
      EXPECT_EQ(results[i]->error, "") << c.path;
    } else {
      EXPECT_NE(results[i]->error.find(c.errorPart), std::string::npos)
          << c.path << ": " << results[i]->error;
    }
  }
  // Index 1 is the /redirect row, whose effective address is the one that finally answered.
  EXPECT_EQ(results[1]->effectiveUrl, server_.Url("/ok"));
}

TEST_F(CurlTransportTest, FetchesAnAddressThatHoldsChineseAndSpaces) {
  // The name goes in unencoded. A raw space would end the path in the request line, so it has to
  // be percent-encoded on the way; the server decodes it and echoes the original name.
  auto result = Fetch(HttpRequest::Get(server_.Url("/File/第一章 序.txt")));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok()) << result->FailureText();
  EXPECT_EQ(result->body, "file 第一章 序.txt");
}

TEST_F(CurlTransportTest, OnlyWebAddressesAreFetchedAlsoAfterARedirect) {
  // The first address is refused directly, the second only after the server's 302 has pointed to
  // the same file.
  for (const std::string& url : {std::string("file:///etc/hostname"), server_.Url("/to-file")}) {
    auto result = Fetch(HttpRequest::Get(url));
    ASSERT_TRUE(result.has_value()) << url;
    EXPECT_EQ(result->Outcome(), HttpOutcome::TransportFailure) << url;
    // An empty body shows that nothing of the local file reached the caller.
    EXPECT_EQ(result->body, "") << url;
    EXPECT_FALSE(result->error.empty()) << url;
  }
}

TEST_F(CurlTransportTest, ARefusedConnectionIsATransportFailure) {
  // A socket bound to a port but not listening: connecting to it is refused.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in address is still 0, so the system picks a free one; getsockname below tells which.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

  std::optional<HttpResponse> result = Fetch(HttpRequest::Get(url));
  // Closed only after the request is done. While the socket is bound, no other program can take
  // the port and answer in its place.
  close(fd);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->Outcome(), HttpOutcome::TransportFailure);
  // No answer arrived, so there is no HTTP status to report and it stays 0.
  EXPECT_EQ(result->status, 0);
  EXPECT_FALSE(result->error.empty());
}

TEST_F(CurlTransportTest, PostsARawBodyWithTheGivenHeaders) {
  std::string body = R"({"condition":{"name":"周杰伦"},"pageNo":1})";
  auto result = Fetch(HttpRequest::Post(server_.Url("/echo"))
                          .AddHeader("Content-Type", "application/json")
                          .AddHeader("Authorization", "Bearer token-1")
                          .WithBody(body));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok()) << result->FailureText();
  Seen seen = LastSeen();
  EXPECT_EQ(seen.method, "POST");
  // Compared byte for byte, with the Chinese name in it, so the body must be sent without being
  // re-encoded.
  EXPECT_EQ(seen.body, body);
  EXPECT_EQ(HeaderOf(seen, "content-type"), "application/json");
  EXPECT_EQ(HeaderOf(seen, "authorization"), "Bearer token-1");
  // No user agent was given in the request, so the one from the transport's settings is expected.
  EXPECT_EQ(HeaderOf(seen, "user-agent"), transport_.Settings().userAgent);
  // libcurl can add "Expect: 100-continue" to a POST and then wait for an interim answer before it
  // sends the body, which costs time with servers that ignore it.
  EXPECT_EQ(seen.headers.count("expect"), 0u);
}

TEST_F(CurlTransportTest, APostWithoutBodyStillSendsItsContentType) {
  auto result = Fetch(
      HttpRequest::Post(server_.Url("/echo")).AddHeader("Content-Type", "application/json"));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok()) << result->FailureText();
  Seen seen = LastSeen();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.body, "");
  EXPECT_EQ(HeaderOf(seen, "content-type"), "application/json");
  // The explicit zero tells the server that the body is empty, so that it does not wait for one.
  EXPECT_EQ(HeaderOf(seen, "content-length"), "0");
}

TEST_F(CurlTransportTest, PostsAFormThatTheServerDecodesBackToTheFields) {
  auto result = Fetch(HttpRequest::Post(server_.Url("/echo"))
                          .AddHeader("accept", "*/*")
                          .AddHeader("user-agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1;SV1)")
                          .WithForm({{"userId", "42"}, {"name", "张 三&李=四+"}, {"empty", ""}}));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok()) << result->FailureText();
  Seen seen = LastSeen();
  // The request names no content type, so this one comes from WithForm.
  EXPECT_EQ(HeaderOf(seen, "content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(HeaderOf(seen, "user-agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1;SV1)");
  // The header given as "user-agent" has to replace the default from the settings and not be sent
  // next to it.
  EXPECT_EQ(seen.headers.count("user-agent"), 1u);
  // Form encoding turns the space into +, so a real + must become %2B; & and = become %26 and %3D,
  // or they would split the field. Each Chinese character becomes its three UTF-8 bytes, and the
  // empty field keeps its name and equals sign.
  EXPECT_EQ(seen.body, "userId=42&name=%E5%BC%A0+%E4%B8%89%26%E6%9D%8E%3D%E5%9B%9B%2B&empty=");
  EXPECT_EQ(seen.params, (std::multimap<std::string, std::string>{
                             {"userId", "42"}, {"name", "张 三&李=四+"}, {"empty", ""}}));
}

TEST_F(CurlTransportTest, PutAndDeleteReachTheServerWithTheirMethodAndBody) {
  struct Case {
    HttpRequest request;
    const char* method;
    const char* body;
  };
  // Held by non-const reference so that each request can be moved into Fetch; the temporary vector
  // lives until the loop ends.
  for (Case& c : std::vector<Case>{
           {HttpRequest::Put(server_.Url("/echo")).WithBody("put-body"), "PUT", "put-body"},
           {HttpRequest::Delete(server_.Url("/echo")), "DELETE", ""},
           {HttpRequest::Delete(server_.Url("/echo")).WithBody("ids=1"), "DELETE", "ids=1"},
       }) {
    auto result = Fetch(std::move(c.request));
    ASSERT_TRUE(result.has_value()) << c.method;
    EXPECT_TRUE(result->ok()) << c.method << ": " << result->FailureText();
    Seen seen = LastSeen();
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.body, c.body) << c.method;
  }
}

TEST_F(CurlTransportTest, CompletesConcurrentRequestsInTheOrderTheyFinish) {
  std::vector<std::string> order;
  transport_.Send(HttpRequest::Get(server_.Url("/slow")),
                  [&](HttpResponse response) { order.push_back(response.body); });
  // Waits until the server is handling /slow, so the request sent first is certain to be under way
  // before /ok starts.
  ASSERT_TRUE(PumpUntil(transport_, [&] { return gate_.Entered() == 1; }));
  transport_.Send(HttpRequest::Get(server_.Url("/ok")),
                  [&](HttpResponse response) { order.push_back(response.body); });
  ASSERT_TRUE(PumpUntil(transport_, [&] { return order.size() == 1; }));
  // /ok was sent second but finishes first, because /slow is still held at the gate.
  EXPECT_EQ(order, (std::vector<std::string>{"hello 世界"}));
  gate_.Open();
  ASSERT_TRUE(PumpUntil(transport_, [&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"hello 世界", "slow"}));
}

TEST_F(CurlTransportTest, RequestsBeyondTheConnectionLimitOfAHostWaitTheirTurn) {
  HttpSettings settings;
  // With five requests to one host, two may be in flight and three have to wait inside the
  // transport.
  settings.maxHostConnections = 2;
  CurlTransport limited(settings);
  int done = 0;
  for (int i = 0; i < 5; ++i) {
    limited.Send(HttpRequest::Get(server_.Url("/slow")), [&](HttpResponse response) {
      EXPECT_EQ(response.body, "slow");
      ++done;
    });
  }
  ASSERT_TRUE(PumpUntil(limited, [&] { return gate_.Entered() == 2; }));
  // The condition is never true, so this pumps until its limit of 0.2 runs out; a third connection
  // would raise Entered() above 2.
  PumpUntil(limited, [] { return false; }, 0.2);  // give more connections every chance to open
  EXPECT_EQ(gate_.Entered(), 2);
  gate_.Open();
  ASSERT_TRUE(PumpUntil(limited, [&] { return done == 5; }));
  // The three waiting requests were started as the first two finished, and none was lost.
  EXPECT_EQ(gate_.Entered(), 5);
}

TEST_F(CurlTransportTest, ADripFeedingServerCannotHoldARequestPastTheTotalTimeOut) {
  HttpSettings settings;
  EXPECT_GT(settings.totalTimeout.count(), 0) << "every request has a total time-out by default";
  settings.totalTimeout = std::chrono::milliseconds(1500);
  CurlTransport bounded(settings);
  struct Case {
    const char* what;
    // A reference, because the cases use different transports: one has 1500 ms in its settings,
    // while the other keeps the default and gets the limit from the request.
    CurlTransport& transport;
    HttpRequest request;
  } cases[] = {
      {"the transport's setting", bounded, HttpRequest::Get(server_.Url("/drip"))},
      {"the request's own limit", transport_,
       std::move(HttpRequest::Get(server_.Url("/drip")).WithTotalTimeout(std::chrono::milliseconds(1500)))},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<HttpResponse> result;
    const auto start = std::chrono::steady_clock::now();
    c.transport.Send(std::move(c.request), [&](HttpResponse response) { result = std::move(response); });
    // The bound is generous for a loaded machine; without a total time-out the drip goes on.
    ASSERT_TRUE(PumpUntil(c.transport, [&] { return result.has_value(); }, 3000));
    // The limit is 1.5 seconds and the check allows 20. Since bytes keep arriving, waiting for a
    // silent connection would not end this request.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(result->Outcome(), HttpOutcome::TransportFailure);
    EXPECT_FALSE(result->error.empty());
  }
}

TEST_F(CurlTransportTest, ACancelledRequestNeverCallsBack) {
  bool cancelledCalled = false;
  HttpRequestHandle handle = transport_.Send(HttpRequest::Get(server_.Url("/slow")),
                                             [&](HttpResponse) { cancelledCalled = true; });
  // Waits for the handler to be entered, so that Cancel meets a request already in flight and not
  // one still queued.
  ASSERT_TRUE(PumpUntil(transport_, [&] { return gate_.Entered() == 1; }));
  EXPECT_TRUE(transport_.Cancel(handle));
  // The first Cancel removed the request, so the same handle no longer finds anything to cancel.
  EXPECT_FALSE(transport_.Cancel(handle));
  EXPECT_EQ(transport_.Pending(), 0u);
  // Releases the cancelled handler and leaves the gate open, so the next /slow request passes
  // straight through.
  gate_.Open();
  // A later request that completes shows the transport went on; the cancelled one stayed silent.
  ASSERT_TRUE(Fetch(HttpRequest::Get(server_.Url("/slow"))).has_value());
  // Gives a late answer to the cancelled request several more chances to be delivered.
  for (int i = 0; i < 5; ++i) transport_.Pump();
  EXPECT_FALSE(cancelledCalled);
  // A default-made handle belongs to no request and must be refused without harm.
  EXPECT_FALSE(transport_.Cancel(HttpRequestHandle()));
}

TEST_F(CurlTransportTest, ACallbackCanCancelARequestThatFinishedInTheSamePump) {
  // Unsendable requests finish at once, so both wait for the same Pump.
  std::vector<std::string> called;
  // Declared before the first Send because that callback captures it by reference. It gets its
  // value from the second Send, before Pump runs the callback.
  HttpRequestHandle second;
  transport_.Send(HttpRequest::Get(""), [&](HttpResponse) {
    called.push_back("first");
    // The second request has already failed but its callback has not run yet, so Cancel still
    // succeeds and must suppress it.
    EXPECT_TRUE(transport_.Cancel(second));
  });
  second = transport_.Send(HttpRequest::Get(""), [&](HttpResponse) { called.push_back("second"); });
  transport_.Pump();
  // A second Pump shows that the cancelled callback was dropped and not just put off.
  transport_.Pump();
  EXPECT_EQ(called, (std::vector<std::string>{"first"}));
}

TEST_F(CurlTransportTest, AnUnsendableRequestFailsInALaterPumpNamingTheFault) {
  std::optional<HttpResponse> result;
  // CR LF in a value would end the header line and let the rest pass as a header of its own, so
  // the request is refused before it is sent.
  transport_.Send(HttpRequest::Get(server_.Url("/ok")).AddHeader("X", "a\r\nInjected: yes"),
                  [&](HttpResponse response) { result = std::move(response); });
  EXPECT_FALSE(result.has_value());
  // One Pump is enough, since the failure was known without waiting for the network.
  transport_.Pump();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->Outcome(), HttpOutcome::TransportFailure);
  // The error names the header at fault, so the caller can tell which one to correct.
  EXPECT_NE(result->error.find("header \"X\""), std::string::npos) << result->error;
}

TEST_F(CurlTransportTest, ARequestSentFromACallbackCallsBackInTheNextPump) {
  std::vector<std::string> called;
  transport_.Send(HttpRequest::Get(""), [&](HttpResponse) {
    called.push_back("first");
    // This request fails at once too, yet it must wait for the next Pump. Otherwise a callback
    // that keeps sending could hold one Pump forever.
    transport_.Send(HttpRequest::Get(""), [&](HttpResponse) { called.push_back("second"); });
  });
  transport_.Pump();
  EXPECT_EQ(called, (std::vector<std::string>{"first"}));
  transport_.Pump();
  EXPECT_EQ(called, (std::vector<std::string>{"first", "second"}));
}

TEST_F(CurlTransportTest, AnAnswerLargerThanTheLimitFailsAndSaysSo) {
  // The server sends 10000 bytes against a limit of 100, so the transfer is failed and not
  // returned as a shortened success.
  auto limited = Fetch(HttpRequest::Get(server_.Url("/big")).WithMaxBodyBytes(100));
  ASSERT_TRUE(limited.has_value());
  EXPECT_FALSE(limited->ok());
  EXPECT_NE(limited->error.find("larger than 100 bytes"), std::string::npos) << limited->error;

  // The same address without a limit of its own delivers all 10000 bytes, so the failure above
  // came from the limit.
  auto unlimited = Fetch(HttpRequest::Get(server_.Url("/big")));
  ASSERT_TRUE(unlimited.has_value());
  EXPECT_TRUE(unlimited->ok()) << unlimited->FailureText();
  EXPECT_EQ(unlimited->body.size(), 10000u);
}

TEST_F(CurlTransportTest, DestroyingTheTransportWithRequestsInFlightDropsThem) {
  bool called = false;
  {
    CurlTransport local;
    local.Send(HttpRequest::Get(server_.Url("/slow")), [&](HttpResponse) { called = true; });
    local.Send(HttpRequest::Get(server_.Url("/slow")), [&](HttpResponse) { called = true; });
    // Both handlers are entered before the block ends, so the destructor runs with two transfers
    // truly open.
    ASSERT_TRUE(PumpUntil(local, [&] { return gate_.Entered() == 2; }));
  }
  gate_.Open();
  // called lives outside the block, so it can still be checked after the transport and its
  // callbacks are gone.
  EXPECT_FALSE(called);
}

TEST_F(CurlTransportTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  bool secondCalled = false;
  // The exception must not leave Pump, or the second callback, due in the same Pump, would be
  // skipped.
  transport_.Send(HttpRequest::Get(""), [](HttpResponse) { throw std::runtime_error("bad page"); });
  transport_.Send(HttpRequest::Get(""), [&](HttpResponse) { secondCalled = true; });
  transport_.Pump();
  EXPECT_TRUE(secondCalled);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad page"));
}

}  // namespace
}  // namespace mirel
