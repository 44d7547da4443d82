// The HTTP client against real servers on 127.0.0.1: cpp-httplib for answers and outcomes, and a
// raw socket server of the test's own where the order of headers on the wire matters (an HTTP
// library sorts them).

#include "core/HttpUtility.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "core/GameManager.h"
#include "core/ProjectConfig.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace mirel {
namespace {

// Holds a server handler until the test opens it.
class Gate {
 public:
  void Pass() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return open_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// What the server saw of a request (header names lower-cased).
struct Seen {
  std::string body;
  std::multimap<std::string, std::string> headers;
  bool Has(const std::string& name) const { return headers.count(name) > 0; }
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "<absent>" : it->second;
  }
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class HttpUtilityTest : public testing::Test {
 protected:
  HttpUtilityTest() {
    ProjectConfig::RestoreDefaults();
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      Seen s{req.body, {}};
      for (const auto& [name, value] : req.headers) s.headers.emplace(Lower(name), value);
      seen_[req.path] = s;
      res.set_content("{\"code\":0,\"path\":\"" + req.path + "\"}", "application/json");
    };
    server_.Get("/echo", record);
    server_.Post("/echo", record);
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(R"({"msg":"no such film","token":"leaked-token"})", "application/json");
    });
    server_.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"msg\":\"boom\"}", "application/json");
    });
    server_.Post("/form-fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"msg\":\"boom\"}", "application/json");
    });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server_.Get("/first", [this](const httplib::Request&, httplib::Response& res) {
      first_.Pass();
      res.set_content("first answer", "text/plain");
    });
    server_.Get("/second", [this](const httplib::Request&, httplib::Response& res) {
      second_.Pass();
      res.set_content("second answer", "text/plain");
    });
    // A body of ?n= bytes, under any path of the content server's families.
    auto sized = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
    };
    server_.Get(R"(/(api|auth|web-member)/.*)", sized);
    server_.Post(R"(/(api|auth|web-member)/.*)", sized);
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    StepUntil([] {}, [&] { return server_.is_running(); });
  }
  ~HttpUtilityTest() override {
    first_.Open();
    second_.Open();
    server_.stop();
    thread_.join();
    ProjectConfig::RestoreDefaults();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  Seen SeenAt(const std::string& path) {
    std::lock_guard lock(mutex_);
    return seen_[path];
  }
  // Pumps until `done` (bounded in real seconds).
  bool PumpUntil(const std::function<bool()>& done) {
    return StepUntil([&] { transport.Pump(); }, done, kRealIoLimitSeconds,
                     [&] { transport.Wait(std::chrono::milliseconds(20)); });
  }
  // Pumps until nothing is in flight.
  bool Drain() {
    return PumpUntil([&] { return transport.Pending() == 0; });
  }

  TempFolder folder;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::Open(folder.Path() / "p.db").store;
  CurlTransport transport;
  HttpUtility http{transport, *prefs};
  TaskOwnerPtr owner = std::make_shared<TaskOwner>();  // what the requests are sent for
  Gate first_, second_;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Seen> seen_;
};

TEST_F(HttpUtilityTest, RegistersAsTheSingleInstance) { EXPECT_EQ(HttpUtility::Instance, &http); }

TEST_F(HttpUtilityTest, GetHandsTheBodyToTheCallbackWithTheStoredToken) {
  prefs->SetString("MirelUser_yp", "tok-7");
  std::optional<std::string> answer;
  http.GetRequest(owner, Url("/echo"), [&](const std::string& text) { answer = text; });
  EXPECT_FALSE(answer) << "callbacks run in a later pump, never inside the call";
  ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, R"({"code":0,"path":"/echo"})");
  EXPECT_EQ(SeenAt("/echo").Header("authorization"), "Bearer tok-7");
}

TEST_F(HttpUtilityTest, EveryFormDropsTheReplyOfAnOwnerDestroyedOrDisabledAndCancelStopsTheTransfer) {
  enum class Then { Destroy, Disable, Cancel, Nothing };
  using Send = ReplyHandle (*)(HttpUtility&, const TaskOwnerPtr&, const std::string&, int&);
  const std::pair<const char*, Send> forms[] = {
      {"get", [](HttpUtility& h, const TaskOwnerPtr& o, const std::string& u, int& n) {
         return h.GetRequest(o, u, [&n](const std::string&) { ++n; });
       }},
      {"json", [](HttpUtility& h, const TaskOwnerPtr& o, const std::string& u, int& n) {
         return h.PostJson(o, u, std::string("{}"), [&n](const std::optional<std::string>&) { ++n; });
       }},
      {"json with header", [](HttpUtility& h, const TaskOwnerPtr& o, const std::string& u, int& n) {
         return h.PostJson(o, u, "{}", [&n](const std::optional<std::string>&) { ++n; }, "Basic x");
       }},
      {"form", [](HttpUtility& h, const TaskOwnerPtr& o, const std::string& u, int& n) {
         return h.PostForm(o, u, {}, [&n](const std::string&) { ++n; });
       }},
  };
  for (const auto& [form, send] : forms) {
    for (Then then : {Then::Destroy, Then::Disable, Then::Cancel, Then::Nothing}) {
      SCOPED_TRACE(std::string(form) + " " + std::to_string(static_cast<int>(then)));
      TaskOwnerPtr page = std::make_shared<TaskOwner>();
      int calls = 0;
      ReplyHandle handle = send(http, page, Url("/echo"), calls);
      ASSERT_TRUE(handle.Pending());
      if (then == Then::Destroy) page.reset();
      if (then == Then::Disable) page->Disable();
      if (then == Then::Cancel) {
        handle.Cancel();
        EXPECT_EQ(transport.Pending(), 0u) << "the transfer is stopped at once";
      }
      ASSERT_TRUE(Drain());
      EXPECT_EQ(calls, then == Then::Nothing ? 1 : 0);
      EXPECT_FALSE(handle.Pending());
    }
  }
}

TEST_F(HttpUtilityTest, ARequestWithoutAnOwnerIsNotSent) {
  LogCapture log;
  ReplyHandle handle = http.GetRequest(nullptr, Url("/echo"), [](const std::string&) { FAIL(); });
  EXPECT_FALSE(handle.Pending());
  EXPECT_EQ(transport.Pending(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "without an owner"));
}

TEST_F(HttpUtilityTest, The404OfAGetCallsNothingAndLogsAnErrorWithoutSecrets) {
  prefs->SetString("MirelUser_yp", "tok-7");
  LogCapture log;
  bool called = false;
  http.GetRequest(owner, Url("/missing"), [&](const std::string&) { called = true; });
  ASSERT_TRUE(Drain());
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, Url("/missing")));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "failed: HTTP 404; the answer: {")) << "the body is logged";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no such film"));
  EXPECT_FALSE(log.Contains("leaked-token")) << "secret members are masked";
  EXPECT_FALSE(log.Contains("tok-7")) << "the bearer token never reaches the log";
}

TEST_F(HttpUtilityTest, The500OfAJsonPostCallsBackWithNoText) {
  LogCapture log;
  bool called = false;
  std::optional<std::string> text = "untouched";
  http.PostJson(owner, Url("/fail"), std::string("{\"a\":1}"), [&](const std::optional<std::string>& t) {
    called = true;
    text = t;
  });
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  EXPECT_FALSE(text.has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(HttpUtilityTest, AFailedFormPostCallsNothingAndLogsOnlyTheError) {
  LogCapture log;
  bool called = false;
  http.PostForm(owner, Url("/form-fail"), {}, [&](const std::string&) { called = true; });
  ASSERT_TRUE(Drain());
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains(LogLevel::Error, Url("/form-fail")));
  EXPECT_FALSE(log.Contains("boom"));
}

TEST_F(HttpUtilityTest, AConnectionFailureOfAJsonPostCallsBackWithNoText) {
  // A port nobody listens on: bind one, then close it.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

  LogCapture log;
  bool called = false;
  std::optional<std::string> text = "untouched";
  http.PostJson(owner, url, std::nullopt, [&](const std::optional<std::string>& t) {
    called = true;
    text = t;
  });
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  EXPECT_FALSE(text.has_value());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  for (const LogLine& line : log.Lines()) {
    EXPECT_EQ(line.text.find("\\n"), std::string::npos) << "no escaped line break: " << line.text;
  }
}

TEST_F(HttpUtilityTest, AnEmptyBodyReachesTheCallbackAsEmptyText) {
  std::optional<std::string> answer;
  http.GetRequest(owner, Url("/empty"), [&](const std::string& text) { answer = text; });
  ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, "");
}

TEST_F(HttpUtilityTest, AJsonPostWithoutTextSendsNoBodyButTheJsonContentType) {
  bool called = false;
  http.PostJson(owner, Url("/echo"), std::nullopt, [&](const std::optional<std::string>&) { called = true; });
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  const Seen seen = SeenAt("/echo");
  EXPECT_EQ(seen.body, "");
  EXPECT_EQ(seen.Header("content-type"), "application/json");
}

TEST_F(HttpUtilityTest, TheTokenIsReadAfreshForEveryRequest) {
  prefs->SetString("MirelUser_yp", "old");
  int done = 0;
  http.GetRequest(owner, Url("/echo"), [&](const std::string&) { ++done; });
  ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
  prefs->SetString("MirelUser_yp", "new");
  http.GetRequest(owner, Url("/echo"), [&](const std::string&) { ++done; });
  ASSERT_TRUE(PumpUntil([&] { return done == 2; }));
  EXPECT_EQ(SeenAt("/echo").Header("authorization"), "Bearer new");
}

TEST_F(HttpUtilityTest, TestModeSendsOnlyTheTestModeToken) {
  prefs->SetString("MirelUser_yp", "production");
  GameManager game(*prefs);
  game.isTest = true;
  int done = 0;
  http.GetRequest(owner, Url("/echo"), [&](const std::string&) { ++done; });
  ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
  EXPECT_EQ(SeenAt("/echo").Header("authorization"), "<absent>");
  prefs->SetString("MirelUser_yp_Develop", "develop");
  http.GetRequest(owner, Url("/echo"), [&](const std::string&) { ++done; });
  ASSERT_TRUE(PumpUntil([&] { return done == 2; }));
  EXPECT_EQ(SeenAt("/echo").Header("authorization"), "Bearer develop");
}

TEST_F(HttpUtilityTest, TheExplicitHeaderFormSendsItsValueVerbatimInsteadOfTheToken) {
  prefs->SetString("MirelUser_yp", "user-token");
  LogCapture log;
  bool called = false;
  http.PostJson(owner, Url("/echo"), std::string(R"({"phone":"1"})"),
                [&](const std::optional<std::string>&) { called = true; }, "Basic Y2xpZW50OnNlY3JldA==");
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  const Seen seen = SeenAt("/echo");
  EXPECT_EQ(seen.headers.count("authorization"), 1u);
  EXPECT_EQ(seen.Header("authorization"), "Basic Y2xpZW50OnNlY3JldA==");
  EXPECT_EQ(seen.body, R"({"phone":"1"})");
  EXPECT_FALSE(log.Contains("Y2xpZW50OnNlY3JldA")) << "the Basic credential never reaches the log";
}

TEST_F(HttpUtilityTest, TheFormPostLogsItsAnswerWithSecretsMasked) {
  LogCapture log;
  bool called = false;
  http.PostForm(owner, Url("/echo"), {}, [&](const std::string&) { called = true; });
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  EXPECT_TRUE(log.Contains(R"("path":"/echo")"));
}

TEST_F(HttpUtilityTest, EachKindOfReplyIsReadUpToItsLimitAndALargerOneIsRefusedWithALogLine) {
  http.limits = {.catalogue = 4000, .records = 2000, .member = 1000, .weather = 500};
  enum Form { Get, Post, Public };
  struct Case {
    Form form;
    const char* path;
    size_t bytes;
    bool read;
    const char* kind;
  };
  const Case cases[] = {
      {Get, "/api/open/portal/v1/teleplay/x", 4000, true, "catalogue"},
      {Post, "/api/open/portal/v1/teleplay/x", 4001, false, "catalogue"},
      {Post, "/api/portal/v1/watchRecord/getWatchRecordVoPaged", 2000, true, "records"},
      {Post, "/api/portal/v1/watchRecord/getWatchRecordVoPaged", 2001, false, "records"},
      {Post, "/auth/open/login", 1001, false, "member"},
      {Post, "/web-member/sendLoginMsg", 1000, true, "member"},
      {Public, "/api/weather/ip", 501, false, "weather"},
      {Public, "/api/weather/ip", 500, true, "weather"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.bytes));
    LogCapture log;
    std::optional<size_t> got;
    bool failed = false;
    const std::string url = Url(std::string(c.path) + "?n=" + std::to_string(c.bytes));
    switch (c.form) {
      case Get: http.GetRequest(owner, url, [&](const std::string& t) { got = t.size(); }, [&] { failed = true; }); break;
      case Public: http.GetPublic(owner, url, [&](const std::string& t) { got = t.size(); }, [&] { failed = true; }); break;
      case Post:
        http.PostJson(owner, url, std::string("{}"), [&](const std::optional<std::string>& t) {
          if (t) got = t->size();
          else failed = true;
        });
        break;
    }
    ASSERT_TRUE(PumpUntil([&] { return got || failed; }));
    EXPECT_EQ(got.has_value(), c.read);
    if (got) {
      EXPECT_EQ(*got, c.bytes);
    } else {
      EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("refused: the ") + c.kind + " reply is"));
    }
  }
}

TEST(HttpUtilityLog, CredentialsInTheAddressAreMaskedWhereItIsLogged) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/p", "http://h/p"},
      {"http://h/p?city=x&key=abc", "http://h/p?city=x&key=***"},
      {"http://h/p?access_token=t#top", "http://h/p?access_token=***#top"},
      {"http://user:pw@h:1/p", "http://***@h:1/p"},
      // A query that is not plain form text might hide a secret: it is not shown at all. Its
      // '@' is no credential, so the host part stays as it is.
      {"http://h/p?mail=a@b", "http://h/p?<8 bytes, not shown>"},
  };
  for (const auto& [url, logged] : cases) EXPECT_EQ(HttpUtility::LoggableUrl(url), logged) << url;
}

enum class Order { AsStarted, Reversed };

class CompletionOrder : public HttpUtilityTest, public testing::WithParamInterface<Order> {};

TEST_P(CompletionOrder, EachCallbackGetsItsOwnAnswerInTheOrderTheyFinish) {
  std::vector<std::string> answers;
  http.GetRequest(owner, Url("/first"), [&](const std::string& t) { answers.push_back(t); });
  http.GetRequest(owner, Url("/second"), [&](const std::string& t) { answers.push_back(t); });
  Gate& early = GetParam() == Order::AsStarted ? first_ : second_;
  Gate& late = GetParam() == Order::AsStarted ? second_ : first_;
  early.Open();
  ASSERT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
  late.Open();
  ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
  const std::vector<std::string> inOrder = {"first answer", "second answer"};
  const std::vector<std::string> reversed = {"second answer", "first answer"};
  EXPECT_EQ(answers, GetParam() == Order::AsStarted ? inOrder : reversed);
}

INSTANTIATE_TEST_SUITE_P(Both, CompletionOrder, testing::Values(Order::AsStarted, Order::Reversed),
                         [](const auto& p) {
                           return std::string(p.param == Order::AsStarted ? "AsStarted" : "Reversed");
                         });

// ---- header order on the wire ------------------------------------------------------------------

// Accepts connections on 127.0.0.1 and keeps the head of each request; answers 200 "ok".
class RawServer {
 public:
  RawServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listen_, 8);
    socklen_t length = sizeof(address);
    getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }
  std::vector<std::string> Heads() {
    std::lock_guard lock(mutex_);
    return heads_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string data;
      char buffer[4096];
      // Read the head (bounded: at most 2 s of silence, 64 KB).
      while (data.find("\r\n\r\n") == std::string::npos && data.size() < 65536) {
        pollfd c{fd, POLLIN, 0};
        if (poll(&c, 1, 2000) <= 0) break;
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
      }
      const size_t headEnd = data.find("\r\n\r\n");
      const std::string head = data.substr(0, headEnd);
      // Read the body too, so that closing does not reset a connection with unread bytes.
      const size_t lengthAt = Lower(head).find("content-length:");
      if (headEnd != std::string::npos && lengthAt != std::string::npos) {
        const size_t length = std::stoul(head.substr(lengthAt + 15));
        while (data.size() < headEnd + 4 + length) {
          pollfd c{fd, POLLIN, 0};
          if (poll(&c, 1, 2000) <= 0) break;
          ssize_t n = read(fd, buffer, sizeof(buffer));
          if (n <= 0) break;
          data.append(buffer, static_cast<size_t>(n));
        }
      }
      {
        std::lock_guard lock(mutex_);
        heads_.push_back(head);
      }
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      (void)!write(fd, reply.data(), reply.size());
      close(fd);
    }
  }

  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> heads_;
};

// The request's header lines named in `wanted`, in the order received, as "name: value".
std::vector<std::string> HeadersInOrder(const std::string& head, const std::vector<std::string>& wanted) {
  std::vector<std::string> out;
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);  // request line
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string name = line.substr(0, line.find(':'));
    for (const std::string& w : wanted)
      if (Lower(name) == Lower(w)) out.push_back(line);
  }
  return out;
}

struct TokenCase {
  const char* name;
  std::optional<std::string> stored;
  std::vector<std::string> expected;  // the Authorization lines on the wire
};

class TokenHeader : public HttpUtilityTest, public testing::WithParamInterface<TokenCase> {};

TEST_P(TokenHeader, FollowsTheStoredTokenForEveryTokenForm) {
  if (GetParam().stored) prefs->SetString("MirelUser_yp", *GetParam().stored);
  RawServer raw;
  int done = 0;
  http.GetRequest(owner, raw.Url(), [&](const std::string&) { ++done; });
  http.PostJson(owner, raw.Url(), std::string("{}"), [&](const std::optional<std::string>&) { ++done; });
  http.PostForm(owner, raw.Url(), {{"a", "1"}}, [&](const std::string&) { ++done; });
  ASSERT_TRUE(PumpUntil([&] { return done == 3; }));
  const auto heads = raw.Heads();
  ASSERT_EQ(heads.size(), 3u);
  for (const std::string& head : heads) {
    EXPECT_EQ(HeadersInOrder(head, {"Authorization"}), GetParam().expected) << head;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenHeader,
    testing::Values(TokenCase{"stored", "abc", {"Authorization: Bearer abc"}},
                    TokenCase{"storedEmpty", "", {"Authorization: Bearer "}},
                    TokenCase{"missingKey", std::nullopt, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HttpUtilityTest, HeadersReachTheServerInTheDocumentedOrder) {
  prefs->SetString("MirelUser_yp", "t1");
  RawServer raw;
  int done = 0;
  http.PostForm(owner, raw.Url(), {{"k", "v"}}, [&](const std::string&) { ++done; });
  ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
  http.PostJson(owner, raw.Url(), std::string("{}"), [&](const std::optional<std::string>&) { ++done; });
  ASSERT_TRUE(PumpUntil([&] { return done == 2; }));
  http.PostJson(owner, raw.Url(), std::string("{}"), [&](const std::optional<std::string>&) { ++done; }, "Basic x");
  ASSERT_TRUE(PumpUntil([&] { return done == 3; }));
  http.GetRequest(owner, raw.Url(), [&](const std::string&) { ++done; });
  ASSERT_TRUE(PumpUntil([&] { return done == 4; }));

  const std::vector<std::string> names = {"accept", "connection", "user-agent", "Content-Type",
                                          "Authorization"};
  const auto heads = raw.Heads();
  ASSERT_EQ(heads.size(), 4u);
  EXPECT_EQ(HeadersInOrder(heads[0], names),
            (std::vector<std::string>{"accept: */*", "connection: Keep-Alive",
                                      "user-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1;SV1)",
                                      "Content-Type: application/x-www-form-urlencoded",
                                      "Authorization: Bearer t1"}));
  EXPECT_EQ(HeadersInOrder(heads[1], {"Content-Type", "Authorization"}),
            (std::vector<std::string>{"Content-Type: application/json", "Authorization: Bearer t1"}));
  EXPECT_EQ(HeadersInOrder(heads[2], {"Content-Type", "Authorization"}),
            (std::vector<std::string>{"Content-Type: application/json", "Authorization: Basic x"}));
  EXPECT_EQ(HeadersInOrder(heads[3], {"Content-Type", "Authorization"}),
            (std::vector<std::string>{"Authorization: Bearer t1"}));
}

}  // namespace
}  // namespace mirel
