// Two server replicas on one store and one media place: whatever one of them learns (codes, tries,
// signatures, tokens, user data) the other knows, and rules that must hold once hold once across
// both. On PostgreSQL (a throw-away cluster), and on one SQLite file shared by the two.

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>
#include <vector>

#include "PgCluster.h"
#include "StoreBackends.h"
#include "platform/log/Log.h"
#include "server/App.h"
#include "server/Signature.h"

namespace mirel {
namespace {

using Json = nlohmann::ordered_json;

// Wall-clock milliseconds since the Unix epoch, the unit of the login stamps. A steady clock would
// not do, as its zero point means nothing to the server.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Runs the replicas as App objects inside the test process, on one database and one media folder.
// SetUp only prepares these places; each test starts the replicas itself, so it can restart one or
// start both at the same moment.
class ReplicasTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable string, and that string then
    // holds the folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-replicas-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "media");
    // SQLite needs only a path that both replicas open; cluster_ stays null in this case.
    if (GetParam() == Backend::Sqlite) {
      database_ = (dir_ / "shared.db").string();
      return;
    }
    cluster_ = PgCluster::Start();
    if (!cluster_->Ready()) {
      // A cluster that failed to come up has already reported a failure, and skipping would hide
      // it. Only a machine without PostgreSQL skips.
      if (!HasFailure()) GTEST_SKIP() << cluster_->Why();
      return;
    }
    database_ = cluster_->NewDatabase();
  }
  void TearDown() override {
    // The order matters: the apps use the database, so they stop before the cluster goes, and the
    // folder that holds the files goes last. An entry may be null when its start threw or never
    // took place.
    for (auto& app : apps_)
      if (app) app->Stop();
    apps_.clear();
    cluster_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Everything but dataDir is the same for both replicas: replica 0 gets data0 and replica 1 gets
  // data1. Port 0 asks the system for a free port, which the clients read back through
  // Replica(r).Port().
  ServerSettings Settings(int replica) const {
    ServerSettings s;
    s.port = 0;
    s.listenAddress = "127.0.0.1";
    s.dataDir = dir_ / ("data" + std::to_string(replica));
    s.database = database_;
    s.mediaDir = dir_ / "media";
    s.threads = 8;
    return s;
  }
  // Starts replica 0 (A) or 1 (B); a running one is stopped and started again (a restart).
  void Start(int replica) {
    if (apps_.size() <= static_cast<size_t>(replica)) apps_.resize(static_cast<size_t>(replica) + 1);
    if (apps_[static_cast<size_t>(replica)]) apps_[static_cast<size_t>(replica)]->Stop();
    // The old App is destroyed before the new one is built. A plain assignment would build the new
    // one first, and both would then exist on the same data folder.
    apps_[static_cast<size_t>(replica)].reset();
    apps_[static_cast<size_t>(replica)] = std::make_unique<App>(Settings(replica));
    apps_[static_cast<size_t>(replica)]->Start();
  }
  void StartBoth() {
    Start(0);
    Start(1);
  }
  // Start(replica) must have succeeded first: the entry is dereferenced here.
  App& Replica(int replica) { return *apps_.at(static_cast<size_t>(replica)); }

  // Each call makes its own client, so test threads share no connection and may call this at once.
  // The result is empty when no reply came.
  httplib::Result Send(int replica, const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", Replica(replica).Port());
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(15, 0);
    return client.Post(path.c_str(), headers, body, "application/json");
  }
  Json PostJson(int replica, const std::string& path, const std::string& body, const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto res = Send(replica, path, body, headers);
    // Without a reply the answer is JSON null, where a lookup such as ["code"] gives null and so
    // fails a comparison with 0. A body that is not JSON gives a discarded value instead of a
    // parse exception.
    if (!res) return nullptr;
    return Json::parse(res->body, nullptr, false);
  }

  // A signed login body for `phone` (with an SMS code when given), stamped `stampMs`.
  std::string LoginBody(const std::string& phone, const std::string& code = "", int64_t stampMs = 0) {
    // The signing values do not depend on the replica number, so a body signed with the settings
    // of replica 0 is good for both.
    const ServerSettings s = Settings(0);
    Json inner;
    inner["phone"] = phone;
    inner["name"] = "mirel";
    if (!code.empty()) inner["smsCode"] = code;
    const std::string param = inner.dump();
    // A stamp of 0 means now. The growing offset keeps bodies for one phone apart when they are
    // made in the same millisecond: two calls at time T give T and T+1, so the second is not
    // refused as a replay.
    const std::string stamp = std::to_string(stampMs ? stampMs : NowMs() + stampOffset_++);
    Json body;
    body["paramJsonStr"] = param;
    // The signature covers the exact text of `param`, so the inner object is dumped once and that
    // same string is both signed and sent.
    body["sign"] = Signature::SignLogin(s.appId, stamp, param, s.signKey);
    body["timestamp"] = stamp;
    body["appId"] = s.appId;
    return body.dump();
  }
  // The reply can be searched with ["data"].contains(...) whatever came back: `data` is null when
  // there was no reply and an empty object when the reply had no usable one, and contains() is
  // false on both.
  Json Login(int replica, const std::string& body) {
    const ServerSettings s = Settings(0);
    auto res = Send(replica, "/auth/open/login", body,
                    {{"Authorization", "Basic " + Signature::Base64Encode(s.clientId + ":" + s.clientSecret)}});
    if (!res) return Json{{"data", nullptr}};
    Json reply = Json::parse(res->body, nullptr, false);
    if (!reply.is_object()) reply = Json::object();
    if (!reply["data"].is_object()) reply["data"] = Json::object();
    return reply;
  }
  // The text may stand under one of three keys, and the first that holds a string wins. Otherwise
  // the whole reply is returned, so a failed comparison shows what came.
  static std::string Message(const Json& reply) {
    for (const char* key : {"msg", "message", "error_description"})
      if (reply.is_object() && reply.contains(key) && reply[key].is_string()) return reply[key].get<std::string>();
    return reply.dump();
  }
  // Asks replica `replica` for a code; answers the code as the log shows it.
  std::string AskCode(int replica, const std::string& phone, Json* reply = nullptr) {
    // The capture must exist before the request is sent, because the code is picked out of the log
    // lines written meanwhile. A refused request leaves no such line and gives an empty string.
    LogCapture capture;
    Json answer = PostJson(replica, "/web-member/sendLoginMsg", Json{{"phone", phone}}.dump());
    if (reply) *reply = answer;
    std::smatch match;
    static const std::regex pattern(R"(SMS login code for \S+: (\d{6}))");
    for (const LogLine& line : capture.Lines())
      if (std::regex_search(line.text, match, pattern)) return match[1];
    return "";
  }
  // Asking replica 0 is enough, as both use one database. The query must give an integer, as
  // COUNT(*) does.
  int64_t Count(const std::string& sql) { return std::get<int64_t>(Replica(0).Context().Data().Scalar(sql)); }

  std::filesystem::path dir_;
  std::unique_ptr<PgCluster> cluster_;
  std::string database_;
  // The index is the replica number.
  std::vector<std::unique_ptr<App>> apps_;
  // A plain integer without a lock: LoginBody may be called only from the test's own thread.
  int64_t stampOffset_ = 0;
};

TEST_P(ReplicasTest, ACodeAskedForOnOneOpensALoginOnTheOtherOnce) {
  StartBoth();
  const std::string code = AskCode(0, "13800138001");
  ASSERT_EQ(code.size(), 6u);
  Json login = Login(1, LoginBody("13800138001", code));
  ASSERT_TRUE(login["data"].contains("access_token")) << login.dump();
  // Used up on both.
  EXPECT_EQ(Message(Login(0, LoginBody("13800138001", code))), "请先获取验证码");
  // Each login here has a new stamp, so it is the spent code that is refused and not a repeated
  // body.
  EXPECT_EQ(Message(Login(1, LoginBody("13800138001", code))), "请先获取验证码");
}

TEST_P(ReplicasTest, WrongTriesAndHourlyLimitsCountAcrossBoth) {
  StartBoth();
  const std::string code = AskCode(0, "13800138002");
  ASSERT_EQ(code.size(), 6u);
  // One fixed guess could happen to be the real code; picking between two cannot.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  // The four tries go to A, B, A and B. The fifth, below, is only the third on B, so a count kept
  // by each replica alone would not reach the limit there.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Message(Login(i % 2, LoginBody("13800138002", wrong))), "验证码错误") << i;
  EXPECT_EQ(Message(Login(1, LoginBody("13800138002", wrong))), "验证码错误次数过多，请重新获取");
  // The right code no longer helps once the limit is reached, not even on A, which saw just two of
  // the wrong tries.
  EXPECT_EQ(Message(Login(0, LoginBody("13800138002", code))), "验证码错误次数过多，请重新获取");

  // Ten codes an hour for a number, asked for on either replica: the first came from A above.
  for (int i = 1; i < 10; ++i) EXPECT_EQ(AskCode(i % 2, "13800138002").size(), 6u) << i;
  // By now each replica has given out five codes, so the eleventh request is refused only if the
  // two counts are added up.
  Json refused;
  EXPECT_EQ(AskCode(1, "13800138002", &refused), "");
  EXPECT_EQ(Message(refused), "验证码请求过于频繁，请稍后再试");
  EXPECT_EQ(AskCode(0, "13800138002", &refused), "");
}

TEST_P(ReplicasTest, AReplayIsRefusedOnTheOtherAndAfterARestartWhileTwoLoginsInOneSecondPass) {
  StartBoth();
  // Rounding down to a whole second puts the stamps +100, +101 and +102 used here into the same
  // second, with only the milliseconds to tell them apart.
  const int64_t second = NowMs() / 1000 * 1000;
  const std::string body = LoginBody("13800138003", "", second + 100);
  ASSERT_TRUE(Login(0, body)["data"].contains("access_token"));
  EXPECT_EQ(Message(Login(1, body)), "重复的请求");
  Start(0);  // A restarts: what it saw is in the store
  EXPECT_EQ(Message(Login(0, body)), "重复的请求");
  // Two portals of one user logging in within the same second, one on each replica.
  EXPECT_TRUE(Login(1, LoginBody("13800138003", "", second + 101))["data"].contains("access_token"));
  // A replay check that compared whole seconds would refuse this login and the one before it.
  EXPECT_TRUE(Login(0, LoginBody("13800138003", "", second + 102))["data"].contains("access_token"));
}

TEST_P(ReplicasTest, ATokenFromOneWorksOnTheOtherAndAFavouriteSavedThereIsReadBack) {
  StartBoth();
  Json login = Login(0, LoginBody("13800138004"));
  ASSERT_TRUE(login["data"].contains("access_token")) << login.dump();
  const std::string token = login["data"]["access_token"];
  Json info = PostJson(1, "/web-member/getMemberInfoByToken", Json{{"token", token}}.dump());
  EXPECT_EQ(info["data"]["phone"], "13800138004") << info.dump();
  // B accepts the token that A issued and writes the favourite; A then has to find it.
  ASSERT_EQ(PostJson(1, "/api/portal/v1/userCollect/save", R"({"collectType":"1","collectId":"3"})", token)["code"], 0);
  Json favourites = PostJson(0, "/api/portal/v1/userCollect/getUserCollectVoPaged",
                             R"({"condition":{"collectType":"1"},"pageNo":1,"pageSize":100})", token);
  ASSERT_EQ(favourites["code"], 0) << favourites.dump();
  EXPECT_EQ(favourites["data"]["totalCount"], 1);
}

// Eight requests by one user for one song race with six first logins of one new number, split
// evenly between the replicas. All of them must succeed and still leave one row each, so losing
// the race to insert may not show up as an error.
TEST_P(ReplicasTest, ConcurrentSongRequestsAndFirstLoginsGiveExactlyOneRow) {
  StartBoth();
  Json login = Login(0, LoginBody("13800138005"));
  ASSERT_TRUE(login["data"].contains("access_token"));
  const std::string token = login["data"]["access_token"];
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      if (PostJson(t % 2, "/api/portal/v1/portableMusic/clickMusic", R"({"ids":[7]})", token)["code"] == 0) ++ok;
    });
  // Meanwhile a new number logs in for the first time on both replicas at once.
  std::vector<std::string> bodies;
  // The bodies are made before their threads start, because LoginBody counts up stampOffset_
  // without a lock.
  for (int t = 0; t < 6; ++t) bodies.push_back(LoginBody("13800138099"));
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      if (Login(t % 2, bodies[static_cast<size_t>(t)])["data"].contains("access_token")) ++ok;
    });
  // The threads use locals of this test by reference, and the counts below are final only after
  // all have ended.
  for (auto& thread : threads) thread.join();
  // Eight song requests and six logins.
  EXPECT_EQ(ok.load(), 14);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM song_requests WHERE song_id = 7 AND status = 0"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM members WHERE phone = '13800138099'"), 1);
}

TEST_P(ReplicasTest, TwoReplicasStartingAtOnceOnAnEmptyDatabaseLoadTheCatalogueOnceWithoutAnError) {
  LogCapture capture;
  // Both slots exist before the threads start, so each thread fills its own element and the vector
  // does not grow under the other. Start() may resize it and is therefore not used here.
  apps_.resize(2);
  std::vector<std::thread> starting;
  std::atomic<int> failures{0};
  for (int r = 0; r < 2; ++r)
    starting.emplace_back([&, r] {
      // An exception that left the thread function would end the whole test process, so it is
      // turned into a test failure here.
      try {
        apps_[static_cast<size_t>(r)] = std::make_unique<App>(Settings(r));
        apps_[static_cast<size_t>(r)]->Start();
      } catch (const std::exception& e) {
        ++failures;
        ADD_FAILURE() << "replica " << r << " did not start: " << e.what();
      }
    });
  for (auto& thread : starting) thread.join();
  // The checks below talk to both replicas, and a failed start may have left an empty entry.
  ASSERT_EQ(failures.load(), 0);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
  for (const LogLine& line : capture.Lines())
    if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
  std::ifstream in(Settings(0).demoDir / "catalogue.json");
  // The expected number comes from the catalogue file itself, so it follows changes to that file.
  // A catalogue loaded twice would show as a different count.
  const size_t films = Json::parse(in)["films"].size();
  ASSERT_GT(films, 0u);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM films"), static_cast<int64_t>(films));
  // Both answer the same catalogue.
  const std::string page = R"({"condition":{"categoryId":"1"},"pageNo":1,"pageSize":5})";
  Json a = PostJson(0, "/api/open/portal/v1/teleplay/getTeleplayVoPaged", page);
  Json b = PostJson(1, "/api/open/portal/v1/teleplay/getTeleplayVoPaged", page);
  ASSERT_EQ(a["code"], 0);
  EXPECT_EQ(a["data"]["totalCount"], b["data"]["totalCount"]);
  EXPECT_EQ(a["data"]["data"][0]["name"], b["data"]["data"][0]["name"]);
}

TEST_P(ReplicasTest, BothServeTheSameRangedBytesOfTheSharedMediaAndTheStoredTexts) {
  StartBoth();
  std::string clip(4096, '\0');
  // Neighbouring bytes differ, so a range that starts one byte off is noticed. Byte 100, for
  // example, is 703 modulo 256, or 191.
  for (size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<char>(i * 7 + 3);
  std::filesystem::create_directories(dir_ / "media" / "clips");
  std::ofstream(dir_ / "media" / "clips" / "shared.mp4", std::ios::binary) << clip;
  struct Case {
    const char* path;
    const char* range;
    int status;
  };
  // Both ends of a range are included, so 100-1099 is 1000 bytes. The form -10 means the last ten,
  // 4086 to 4095. A start of 5000 lies past the 4096 bytes and gives 416. The test writes no .lrc
  // file, so that text has to come from the replicas themselves.
  const Case cases[] = {
      {"/files/clips/shared.mp4", "bytes=100-1099", 206},
      {"/files/clips/shared.mp4", "bytes=-10", 206},
      {"/files/clips/shared.mp4", "bytes=5000-", 416},
      {"/files/lrc/song_012.lrc", "bytes=0-15", 206},
  };
  for (const Case& c : cases) {
    std::vector<httplib::Response> replies;
    for (int r = 0; r < 2; ++r) {
      httplib::Client client("127.0.0.1", Replica(r).Port());
      client.set_read_timeout(15, 0);
      auto reply = client.Get(c.path, {{"Range", c.range}});
      ASSERT_TRUE(reply) << c.path;
      EXPECT_EQ(reply->status, c.status) << c.path << " " << c.range << " on " << r;
      replies.push_back(*reply);
    }
    EXPECT_EQ(replies[0].body, replies[1].body) << c.path << " " << c.range;
    EXPECT_EQ(replies[0].get_header_value("Content-Range"), replies[1].get_header_value("Content-Range"));
  }
  httplib::Client client("127.0.0.1", Replica(1).Port());
  auto part = client.Get("/files/clips/shared.mp4", {{"Range", "bytes=100-1099"}});
  ASSERT_TRUE(part);
  // The comparison above would pass if both replicas were wrong in the same way; this one checks
  // against the bytes written.
  EXPECT_EQ(part->body, clip.substr(100, 1000));
}

MIREL_ON_EVERY_STORE(ReplicasTest);

}  // namespace
}  // namespace mirel
