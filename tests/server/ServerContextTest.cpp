#include "server/ServerContext.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ServerFixture.h"
#include "server/TokenHash.h"

namespace mirel {
namespace {

class ServerContextTest : public ServerFixture {};

// An empty string means a request without the header at all, which is not the same case as a
// header with an empty value.
httplib::Request RequestWith(const std::string& authorization) {
  httplib::Request req;
  if (!authorization.empty()) req.headers.emplace("Authorization", authorization);
  return req;
}

TEST_F(ServerContextTest, BearerTokenFindsItsMemberAndNothingElseDoes) {
  UserId alice = Context().EnsureMember("13800000001", "alice");
  std::string token = Context().IssueToken(alice);
  struct Case {
    std::string header;
    bool accepted;
  };
  const Case cases[] = {
      {"Bearer " + token, true},
      {"", false},
      {"Bearer ", false},
      {"Bearer " + token + "x", false},
      {"bearer " + token, false},
      {"Basic " + token, false},
      {token, false},
      {"Bearer " + Sha256Hex(token), false},  // the stored hash is not a token
      // Control characters in the header are refused, wherever they are.
      {"Bearer " + token + std::string(1, '\0'), false},
      {"Bearer " + token + "\r\n", false},
      {"Bearer " + token + "\n", false},
      {"Bearer " + token.substr(0, 10) + "\t" + token.substr(10), false},
      {"Bearer " + token + "\x7f", false},
  };
  for (const Case& c : cases) {
    auto user = Context().AuthenticatedUser(RequestWith(c.header));
    EXPECT_EQ(user.has_value(), c.accepted) << c.header;
    if (c.accepted && user) {
      EXPECT_EQ(*user, alice);
    }
  }
}

TEST_F(ServerContextTest, TokensAreStoredOnlyAsTheirHash) {
  std::string token = Context().IssueToken(Context().EnsureMember("13800000002", "bob"));
  // A SHA-256 digest in hex has 64 characters as well, so the size can't tell a token from its
  // hash; the comparisons below do.
  EXPECT_EQ(token.size(), 64u);
  auto rows = Context().Data().Query("SELECT token_hash FROM tokens");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Text(0), Sha256Hex(token));
  EXPECT_NE(rows[0].Text(0), token);
}

TEST_F(ServerContextTest, MemberIsCreatedOnceAndTokensSurviveARestart) {
  UserId first = Context().EnsureMember("13800000003", "carol");
  EXPECT_EQ(Context().EnsureMember("13800000003", "carol"), first);
  std::string token = Context().IssueToken(first);
  RestartServer();
  EXPECT_EQ(Context().UserOfToken(token), first);
}

TEST_F(ServerContextTest, ExpiredTokensNoLongerAuthenticate) {
  UserId dave = Context().EnsureMember("13800000004", "dave");
  std::string token = Context().IssueToken(dave);
  ASSERT_EQ(Context().UserOfToken(token), dave);
  Context().Data().Exec("UPDATE tokens SET created_at = created_at - ?", {Context().TokenLifetimeSeconds() + 1});
  EXPECT_FALSE(Context().UserOfToken(token).has_value());
  EXPECT_EQ(Get("/api/portal/v1/portableMusic/musicCount", token)["code"], 401);
}

TEST_F(ServerContextTest, TheSweepDropsExpiredEntriesAndRunsOncePerIntervalAcrossProcesses) {
  std::string kept = Context().IssueToken(Context().EnsureMember("13800000005", "erin"));
  std::string old = Context().IssueToken(Context().EnsureMember("13800000006", "frank"));
  Context().Data().Exec("UPDATE tokens SET created_at = created_at - ? WHERE member_id = ?",
                        {Context().TokenLifetimeSeconds() + 1, *Context().UserOfToken(old)});
  Context().Data().Exec("INSERT INTO guard_events(kind, subject, at_ms) VALUES('sms-phone', 'x', 0)");
  Context().Data().Exec("INSERT INTO login_signatures(signature, forget_after_ms) VALUES('S', 1)");
  // A second process on the same data folder.
  ServerSettings settings = Context().Settings();
  ServerContext other(settings);
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count() +
                      10 * settings.sweepIntervalSeconds * 1000;  // past any sweep the servers ran
  EXPECT_TRUE(other.SweepIfDue(now));
  EXPECT_FALSE(Context().SweepIfDue(now + 1));
  EXPECT_FALSE(other.SweepIfDue(now + 2));
  EXPECT_TRUE(Context().SweepIfDue(now + settings.sweepIntervalSeconds * 1000));
  EXPECT_TRUE(Context().UserOfToken(kept).has_value());
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM tokens")), 1);
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM guard_events")), 0);
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM login_signatures")), 0);
}

TEST_F(ServerContextTest, TheDataFolderIsPrivateToItsOwnerAndSoIsTheStore) {
  auto mode = [](const std::filesystem::path& p) {
    return static_cast<int>(std::filesystem::status(p).permissions() & std::filesystem::perms::all);
  };
  if (!Context().Settings().database.empty()) GTEST_SKIP() << "the store is not a file of the data folder";
  EXPECT_EQ(mode(DataDir()), 0700);
  EXPECT_EQ(mode(DataDir() / "mirel.db"), 0600);
  // A store made before, with wider modes, is narrowed at the next start.
  StopServer();
  std::filesystem::permissions(DataDir(), std::filesystem::perms(0755));
  std::filesystem::permissions(DataDir() / "mirel.db", std::filesystem::perms(0644));
  StartServer();
  EXPECT_EQ(mode(DataDir()), 0700);
  EXPECT_EQ(mode(DataDir() / "mirel.db"), 0600);
  for (const char* suffix : {"-wal", "-shm"}) {
    const auto file = DataDir() / (std::string("mirel.db") + suffix);
    if (std::filesystem::exists(file)) {
      EXPECT_EQ(mode(file) & 077, 0) << suffix;
    }
  }
}

TEST_F(ServerContextTest, PublicBaseNamesTheBoundPortAndFilesHangBelowIt) {
  std::string base = Context().PublicBase();
  // The fixture asks for port 0, so the real port is known only once the server has started.
  EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(Port()));
  EXPECT_EQ(Context().FileUrl("posters/film_001.jpg"), base + "/files/posters/film_001.jpg");
  // A leading slash is absorbed, so both forms of path end up with one slash after /files.
  EXPECT_EQ(Context().FileUrl("/lrc/song_001.lrc"), base + "/files/lrc/song_001.lrc");
}

TEST_F(ServerContextTest, HealthPathSaysTheServerIsUpAndWhatItHolds) {
  Json health = Get("/health");
  EXPECT_EQ(health["code"], 0);
  EXPECT_EQ(health["data"]["publicBase"], Context().PublicBase());
  EXPECT_EQ(health["data"]["catalogue"]["films"], 96);
  EXPECT_EQ(health["data"]["catalogue"]["songs"], 74);  // 50 of the main catalogue, 24 karaoke additions
}

TEST(Sha256HexTest, MatchesTheKnownDigestOfAbc) {
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(NewAccessToken(), NewAccessToken());
}

}  // namespace
}  // namespace mirel
