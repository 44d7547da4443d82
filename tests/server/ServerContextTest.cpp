#include "server/ServerContext.h"

#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "server/TokenHash.h"

namespace mirel {
namespace {

class ServerContextTest : public ServerFixture {};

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

TEST_F(ServerContextTest, PublicBaseNamesTheBoundPortAndFilesHangBelowIt) {
  std::string base = Context().PublicBase();
  EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(Port()));
  EXPECT_EQ(Context().FileUrl("posters/film_001.jpg"), base + "/files/posters/film_001.jpg");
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
