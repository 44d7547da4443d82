// Test faults exist only with the test flag, and each fault spoils the reply of its path the way
// the portal's tests expect, while other paths keep answering.

#include "server/FaultInjector.h"

#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace mirel {
namespace {

// A fault is tied to a request path, so the tests spoil film 1 through this path and ask for other
// films to see that they still answer.
constexpr const char* kFilm = "/api/open/portal/v1/teleplay/getTeleplayInfo/1";

class FaultInjectorTest : public ServerFixture {
 protected:
  // Without this setting /test/faults answers 404, as WithoutTestFlagTest shows, and SetFault
  // would fail in every test of this fixture.
  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }
  // An ASSERT in a helper ends the helper and not the calling test, so after a refused fault the
  // test is marked as failed but runs on.
  void SetFault(const std::string& body) {
    auto res = Client().Post("/test/faults", body, "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }
};

class WithoutTestFlagTest : public ServerFixture {};

TEST_F(WithoutTestFlagTest, TheControlPathDoesNotExist) {
  auto res = Client().Post("/test/faults", R"({"path":"/api/open/portal/v1/teleplay/getTeleplayInfo/1","fault":"500"})",
                           "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  auto film = Client().Get(kFilm);
  ASSERT_TRUE(film);
  EXPECT_EQ(film->status, 200);
}

TEST_F(FaultInjectorTest, EachFaultSpoilsItsPathAndLeavesTheOthersAlone) {
  struct Case {
    const char* fault;
    bool reply;       // an HTTP reply arrives at all
    // Compared only when a reply arrives; the 0 in the "drop" row is a filler.
    int status;
    // The malformed and truncated faults keep status 200, so a client can notice them only by
    // failing to parse the body.
    bool parsesAsJson;
  };
  const Case cases[] = {
      {"404", true, 404, true},
      {"500", true, 500, true},
      {"malformed", true, 200, false},
      {"truncated", true, 200, false},
      {"drop", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The faults are not cleared between cases, so a new fault for a path has to take the place of
    // the one set before it: after "404" the same path must answer 500.
    SetFault(std::string(R"({"path":")") + kFilm + R"(","fault":")" + c.fault + "\"}");
    httplib::Client client("127.0.0.1", Port());
    // A server that neither answers nor closes the connection ends the wait after 5 seconds
    // instead of hanging the test run.
    client.set_read_timeout(5, 0);
    auto res = client.Get(kFilm);
    ASSERT_EQ(static_cast<bool>(res), c.reply);
    if (res) {
      EXPECT_EQ(res->status, c.status);
      // With exceptions switched off, parse returns a discarded value for bad JSON, so one
      // expression covers both the good and the spoiled bodies.
      EXPECT_EQ(Json::parse(res->body, nullptr, false).is_discarded(), !c.parsesAsJson) << res->body;
    }
    auto other = client.Get("/api/open/portal/v1/teleplay/getTeleplayInfo/2");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
  }
  // The last case left "drop" in force, so film 1 can answer again only if this request really
  // removes the fault.
  ASSERT_TRUE(Client().Delete("/test/faults"));
  auto healed = Client().Get(kFilm);
  ASSERT_TRUE(healed);
  EXPECT_EQ(healed->status, 200);
  EXPECT_EQ(Json::parse(healed->body)["code"], 0);
}

TEST_F(FaultInjectorTest, TruncatedReplyIsTheRealReplyCutShort) {
  // The full reply has to be fetched before the fault is set, because afterwards this path gives
  // only the cut one.
  auto whole = Client().Get(kFilm);
  ASSERT_TRUE(whole);
  SetFault(std::string(R"({"path":")") + kFilm + R"(","fault":"truncated"})");
  auto cut = Client().Get(kFilm);
  ASSERT_TRUE(cut);
  // The half is rounded down: a body of 101 bytes would be cut to 50.
  EXPECT_EQ(cut->body, whole->body.substr(0, whole->body.size() / 2));
}

TEST_F(FaultInjectorTest, TimesLimitsAFaultAndAStarMatchesAPrefix) {
  // The count belongs to the fault and not to each matching path: films 1 and 2 use up the two
  // times, so film 3 already gets its normal reply.
  SetFault(R"({"path":"/api/open/portal/v1/teleplay/*","fault":"500","times":2})");
  std::vector<int> statuses;
  for (int i = 0; i < 3; ++i) {
    auto res = Client().Get(("/api/open/portal/v1/teleplay/getTeleplayInfo/" + std::to_string(i + 1)).c_str());
    ASSERT_TRUE(res);
    statuses.push_back(res->status);
  }
  EXPECT_EQ(statuses, (std::vector<int>{500, 500, 200}));
}

TEST_F(FaultInjectorTest, DelayedPathStillAnswersInFull) {
  SetFault(std::string(R"({"path":")") + kFilm + R"(","fault":"delay","delayMs":50})");
  auto res = Client().Get(kFilm);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(Json::parse(res->body)["data"]["id"], "1");
}

TEST_F(FaultInjectorTest, BadControlRequestsAreRefused) {
  // In order: an unknown fault name, a path without a leading slash, no path, a delay that is too
  // long, zero times, and a body that is not JSON.
  const char* bodies[] = {
      R"({"path":"/x","fault":"explode"})", R"({"path":"relative","fault":"500"})", R"({"fault":"500"})",
      R"({"path":"/x","fault":"delay","delayMs":999999})", R"({"path":"/x","fault":"500","times":0})", "not json"};
  for (const char* body : bodies) {
    auto res = Client().Post("/test/faults", body, "application/json");
    ASSERT_TRUE(res) << body;
    EXPECT_EQ(res->status, 400) << body;
  }
  // A refused request must leave nothing behind, not even a partly filled fault, so the list has
  // to be empty after all six.
  auto list = Client().Get("/test/faults");
  ASSERT_TRUE(list);
  EXPECT_TRUE(Json::parse(list->body)["data"].empty());
}

TEST(FaultKindTest, OnlyLoopbackPeersMayControlFaults) {
  struct Case {
    const char* address;
    bool loopback;
  };
  // The whole 127.x.x.x block counts as loopback, also when written as an IPv4-mapped IPv6
  // address. The rows "127.evil.example" and "1270.0.0.1" fail a check that merely looks at how
  // the text begins.
  const Case cases[] = {{"127.0.0.1", true},   {"127.1.2.3", true},       {"::1", true},
                        {"::ffff:127.0.0.1", true}, {"192.168.1.5", false}, {"10.0.0.1", false},
                        {"", false},            {"127.evil.example", false}, {"::ffff:10.0.0.1", false},
                        {"1270.0.0.1", false}};
  for (const Case& c : cases) EXPECT_EQ(FaultInjector::IsLoopback(c.address), c.loopback) << c.address;
}

TEST(FaultKindTest, NamesAndKindsRoundTrip) {
  // The kinds are listed by hand, so a new FaultKind is covered here only once it is added to this
  // list.
  for (FaultKind kind : {FaultKind::NotFound, FaultKind::ServerError, FaultKind::Malformed, FaultKind::Truncated,
                         FaultKind::Delay, FaultKind::Drop})
    EXPECT_EQ(FaultInjector::ParseKind(FaultInjector::KindName(kind)), kind);
  EXPECT_FALSE(FaultInjector::ParseKind("crash").has_value());
}

}  // namespace
}  // namespace mirel
