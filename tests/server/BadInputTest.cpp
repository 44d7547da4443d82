// Malformed bodies, wrong member types, huge pages, hostile filter text and path tricks get a
// refusal or a 4xx, and leave the store and the server intact.

#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

// Each test sends real HTTP requests to the fixture's server and checks the answer on two levels,
// the HTTP status and the code inside the JSON envelope. A body that is no JSON object fails on
// both, while a readable request with a bad member or path id comes back as HTTP 200 with the
// refusal in the envelope. The broader tests are tables of cases run through one loop, so a new
// case is normally one more row. Others count films, read the log or send a further request
// afterwards to show that the refusal left nothing broken.
class BadInputTest : public ServerFixture {};

TEST_F(BadInputTest, BadBodiesAreRefusedWithAReasonNamingWhatWasWrong) {
  const std::string token = TokenFor("13900000061");
  struct Case {
    const char* path;
    std::string body;
    int status;          // HTTP status
    int code;            // envelope code
    const char* reason;  // part of "msg"
  };
  // The rows keep raw pointers into this string, so it has to outlive the table and stay
  // unmodified.
  const std::string films = "/api/open/portal/v1/teleplay/getTeleplayVoPaged";
  // Status and code vary separately: a pageSize of 100000 gives 200 with code 400, and a
  // well-typed id that matches nothing, 123456, gives 200 with code 404. The carousel path in the
  // last row has an envelope of its own, with code -1 even though its HTTP status is 400.
  const Case cases[] = {
      {films.c_str(), "{\"condition\":", 400, 400, "not valid JSON"},
      {films.c_str(), "", 400, 400, "empty"},
      {films.c_str(), "[1,2,3]", 400, 400, "JSON object"},
      {films.c_str(), R"({"condition":{},"pageNo":1,"pageSize":100000})", 200, 400, "pageSize"},
      {films.c_str(), R"({"condition":{},"pageNo":0,"pageSize":10})", 200, 400, "pageNo"},
      {films.c_str(), R"({"condition":{},"pageNo":-3,"pageSize":10})", 200, 400, "pageNo"},
      {films.c_str(), R"({"condition":{},"pageNo":"one","pageSize":10})", 200, 400, "pageNo"},
      {films.c_str(), R"({"condition":{},"pageNo":1,"pageSize":1.5})", 200, 400, "pageSize"},
      {films.c_str(), R"({"condition":[],"pageNo":1,"pageSize":10})", 200, 400, "condition"},
      {films.c_str(), R"({"condition":{"categoryId":{"a":1}},"pageNo":1,"pageSize":10})", 200, 400, "categoryId"},
      {films.c_str(), R"({"condition":{"showEpoch":"20x0"},"pageNo":1,"pageSize":10})", 200, 400, "showEpoch"},
      {films.c_str(), R"({"condition":{"amountOfPlay":"7"},"pageNo":1,"pageSize":10})", 200, 400, "amountOfPlay"},
      {films.c_str(), R"({"condition":{"name":")" + std::string(5000, 'a') + R"("},"pageNo":1,"pageSize":10})", 200, 400, "too long"},
      {"/api/portal/v1/portableMusic/clickMusic", R"({"ids":[]})", 200, 400, "ids"},
      {"/api/portal/v1/portableMusic/clickMusic", R"({"ids":["1"]})", 200, 400, "numbers"},
      {"/api/portal/v1/portableMusic/clickMusic", R"({"ids":[123456]})", 200, 404, "123456"},
      {"/api/portal/v1/likeMusic/suki", R"({"ids":1})", 200, 400, "ids"},
      {"/api/portal/v1/watchRecord/addWathRecord", R"({"watchType":"7","watchId":"1"})", 200, 400, "watchType"},
      {"/api/portal/v1/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"1; DROP TABLE films"})", 200, 400, "watchId"},
      {"/api/portal/v1/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"1","progress":5})", 200, 400, "progress"},
      {"/api/portal/v1/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"1","contentNum":"x"})", 200, 400, "contentNum"},
      {"/api/portal/v1/userCollect/save", R"({"collectType":1.5,"collectId":"1"})", 200, 400, "collectType"},
      {"/api/portal/v1/userCollect/save", R"({"collectType":"1"})", 200, 400, "collectId"},
      {"/api/portal/v1/portableMusic/findPage", R"({"pageNo":1,"pageSize":10,"condition":{"status":3}})", 200, 400, "status"},
      {"/api/open/portal/v1/playStatistical/addPlayStatistical", R"({"plate":"KTV","contentId":"1","playLength":"long"})", 200, 400, "playLength"},
      {"/web-carouselMessage/getCarouselMessageList", "not json", 400, -1, "not valid JSON"},
  };
  for (const Case& c : cases) {
    // The body is cut to 80 characters so that the row with the 5000-character name doesn't flood
    // a failure message.
    SCOPED_TRACE(std::string(c.path) + " " + c.body.substr(0, 80));
    auto res = Client().Post(c.path, Bearer(token), c.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // Parsing without exceptions turns a reply that isn't JSON into a discarded value, which the
    // next check reports together with the raw body.
    Json reply = Json::parse(res->body, nullptr, false);
    ASSERT_TRUE(reply.is_object()) << res->body;
    EXPECT_EQ(reply["code"], c.code);
    // The reason is under "msg" in some envelopes and under "message" in others.
    std::string text = reply.contains("msg") ? reply["msg"].get<std::string>() : reply["message"].get<std::string>();
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
  }
}

TEST_F(BadInputTest, HostileFilterTextMatchesLiterallyAndTheStoreStaysWhole) {
  const char* texts[] = {"' OR '1'='1", "%", "_", "\\", "\"; DROP TABLE films; --", "%' UNION SELECT token_hash FROM tokens --"};
  for (const char* text : texts) {
    // Building the body through the JSON library escapes quotes and backslashes, so the server
    // receives each text exactly as listed.
    Json condition = {{"spell", text}};
    Json body = {{"condition", condition}, {"pageNo", 1}, {"pageSize", 100}};
    Json reply = PostJson("/api/open/portal/v1/teleplay/getTeleplayVoPaged", body.dump());
    EXPECT_EQ(reply["code"], 0) << text;
    // Zero matches is the proof of literal matching: "%" is a LIKE wildcard, and if it were passed
    // through as one it would match films instead of none.
    EXPECT_EQ(reply["data"]["totalCount"], 0) << text;
    Json singers = PostJson("/api/open/portal/v1/singer/singerProtalPage",
                            Json{{"condition", {{"spell", text}, {"twoCategoryId", text}, {"hotSort", 0}}}, {"pageNo", 1}, {"pageSize", 10}}.dump());
    EXPECT_EQ(singers["data"]["totalCount"], 0) << text;
  }
  // The count is tied to the fixture's catalogue of 96 films and has to change along with it.
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM films")), 96);
}

TEST_F(BadInputTest, PathIdsMustBePlainIdsAndTraversalFindsNothing) {
  struct Case {
    const char* path;
    int status;
    int code;
  };
  // Decoded, the second id reads "1 OR 1=1", and the run of nines has 23 digits where a signed
  // 64-bit integer holds at most 19. A bad id on a known route gives 200 with code 400; only the
  // unknown route gives 404 on both levels.
  const Case cases[] = {
      {"/api/open/portal/v1/teleplay/getTeleplayInfo/abc", 200, 400},
      {"/api/open/portal/v1/teleplay/getTeleplayInfo/1%20OR%201=1", 200, 400},
      {"/api/open/portal/v1/teleplay/getTeleplayInfo/", 200, 400},
      {"/api/open/portal/v1/teleplay/getTeleplayInfo/99999999999999999999999", 200, 400},
      {"/api/open/portal/v1/teleplay/getTeleplayInfo/../../../etc/passwd", 200, 400},
      {"/api/open/portal/v1/singer/info/..%2F..%2Fmirel.db", 200, 400},
      {"/api/open/portal/v1/singer/info/SG001'--", 200, 400},
      {"/api/open/portal/v1/nothing/here", 404, 404},
  };
  for (const Case& c : cases) {
    auto res = Client().Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    Json reply = Json::parse(res->body, nullptr, false);
    EXPECT_EQ(reply["code"], c.code) << c.path << " " << res->body;
  }
}

TEST_F(BadInputTest, RefusalsAreLoggedOnceWithPathAndReason) {
  LogCapture capture;
  // One keep-alive connection: the server logs a reply before it reads the next request on the
  // same connection, so after the second reply the first one's line is there.
  httplib::Client client("127.0.0.1", Port());
  client.set_keep_alive(true);
  const char* path = "/api/open/portal/v1/teleplay/getTeleplayVoPaged";
  ASSERT_TRUE(client.Post(path, R"({"condition":{},"pageNo":1,"pageSize":5000})", "application/json"));
  ASSERT_TRUE(client.Post(path, R"({"condition":{},"pageNo":1,"pageSize":5})", "application/json"));
  // This third request makes sure that the second one's logging is finished too, so the count
  // below would show a line written for an accepted request.
  ASSERT_TRUE(client.Post(path, R"({"condition":{},"pageNo":1,"pageSize":5})", "application/json"));
  EXPECT_EQ(capture.Count(LogLevel::Info), 1u);
  EXPECT_TRUE(capture.Contains(path));
  EXPECT_TRUE(capture.Contains("pageSize"));
}

TEST_F(BadInputTest, DeeplyNestedBodyIsRefusedWithoutHarm) {
  // Brackets nested 100000 deep would exhaust the stack of a parser that recurses without a limit,
  // and that would take down the server rather than fail one request.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  Json reply = PostJson("/api/open/portal/v1/teleplay/getTeleplayVoPaged", deep);
  EXPECT_EQ(lastStatus_, 400);
  EXPECT_EQ(reply["code"], 400);
  // The second body never closes its brackets and starts inside a member, so the nesting is met
  // below the top level as well.
  std::string open = R"({"condition":)" + std::string(100000, '[');
  PostJson("/api/open/portal/v1/teleplay/getTeleplayVoPaged", open);
  EXPECT_EQ(lastStatus_, 400);
}

TEST_F(BadInputTest, AnOversizedBodyIsRefusedAndTheServerKeepsServing) {
  // Two mebibytes of padding in a well-formed object, so a syntax error can't be the reason for
  // the refusal.
  std::string huge = R"({"condition":{},"pad":")" + std::string(2 * 1024 * 1024, 'x') + "\"}";
  auto res = Client().Post("/api/open/portal/v1/teleplay/getTeleplayVoPaged", huge, "application/json");
  // No response at all is accepted too, since a server may close the connection while the client
  // is still sending.
  if (res) {
    EXPECT_GE(res->status, 400);
  }
  // A new client opens its own connection, so the check doesn't depend on what became of the one
  // that carried the large body.
  httplib::Client fresh("127.0.0.1", Port());
  auto after = fresh.Get("/api/open/portal/v1/teleplay/getTeleplayInfo/1");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

}  // namespace
}  // namespace mirel
