// Kept catalogue replies: a repeated request gets the very bytes of the first reply, a request
// that differs in anything that may change the reply is routed, a tag named by If-None-Match gets
// 304, and no kept reply outlives a change of the catalogue or carries one user's data to another.

#include "server/ReplyCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "RawConnection.h"
#include "ServerFixture.h"
#include "StoreBackends.h"
#include "server/Schema.h"

namespace mirel {
namespace {

const std::string kPath = "/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged";
const std::string kBody = R"({"condition":{"":""},"pageNo":1,"pageSize":3})";

// Builds a complete request as it goes over the wire. Each header in `extraHeaders` must end with
// its own \r\n, and Content-Length is taken from `body`. A GET made by changing `line` therefore
// still carries the default body unless an empty one is passed.
std::string Request(const std::string& extraHeaders = "", const std::string& body = kBody,
                    const std::string& line = "POST " + kPath + " HTTP/1.1") {
  return line + "\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + extraHeaders +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Builds a complete reply whose Content-Length fits `body`. It has no ETag, so a tag found later
// was added by the cache. Headers in `extra` need their own \r\n.
std::string Reply(const std::string& body, const std::string& status = "200 OK", const std::string& extra = "") {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nContent-Type: application/json; charset=utf-8\r\nKeep-Alive: timeout=3, max=100\r\n" + extra + "\r\n" + body;
}

// The cache asks a function for the catalogue version, and here that function reads version_. A
// test can thus change the catalogue just by counting version_ up, without a store.
class ReplyCacheTest : public ::testing::Test {
 protected:
  ReplyCacheTest() : cache_([this] { return version_.load(); }) {
    cache_.Allow(kPath);
    cache_.AllowPrefix("/api/open/portal/v1/teleplay/getTeleplayInfo/");
  }
  // Keeps `reply` for `request`; returns what goes out.
  std::string KeepFor(const std::string& request, const std::string& reply, bool userRead = false) {
    ReplyCache::Ticket ticket;
    // The request must not be kept yet: a hit fails the test here. Find also fills the ticket,
    // which Keep needs to tie the reply to this request.
    EXPECT_EQ(cache_.Find(request, ticket), nullptr);
    EXPECT_TRUE(ticket.keep);
    return cache_.Keep(ticket, reply, userRead);
  }
  // Declared before cache_, whose function reads it, so it is built first and destroyed last.
  std::atomic<uint64_t> version_{1};
  ReplyCache cache_;
};

TEST_F(ReplyCacheTest, OnlyARequestOfTheSameMeaningIsAnsweredFromTheKeptReply) {
  const std::string sent = KeepFor(Request("Accept-Encoding: gzip\r\n"), Reply("{\"a\":1}"));
  const std::string info = "GET /api/open/portal/v1/teleplay/getTeleplayInfo/12 HTTP/1.1";
  KeepFor(Request("", "", info), Reply("{\"film\":12}"));
  // Hit is answered from the cache. Routed finds nothing, but its ticket allows the new reply to
  // be kept. NotKept finds nothing and its reply may not be kept either.
  enum Outcome { Hit, Routed, NotKept };
  struct Case {
    const char* name;
    std::string request;
    Outcome outcome;
  };
  // The reply kept for kPath was asked for with gzip, the one for the id path without any
  // Accept-Encoding. Host, User-Agent and Accept make no difference, while Range, a header the
  // cache does not know to be harmless, leads to routing. The escaped path decodes to kPath (%56
  // is V), yet only the plain spelling is looked up.
  const Case cases[] = {
      {"the same request", Request("Accept-Encoding: gzip\r\n"), Hit},
      {"another host, agent and accepted types",
       "POST " + kPath + " HTTP/1.1\r\nHost: other\r\nUser-Agent: x\r\nAccept: */*\r\nContent-Type: application/json\r\n"
       "Accept-Encoding: gzip\r\nContent-Length: " + std::to_string(kBody.size()) + "\r\n\r\n" + kBody, Hit},
      {"keep-alive asked for", Request("Accept-Encoding: gzip\r\nConnection: Keep-Alive\r\n"), Hit},
      {"an Authorization header on a routing that did not read the user",
       Request("Accept-Encoding: gzip\r\nAuthorization: Bearer abc\r\n"), Hit},
      {"the same id path", Request("", "", info), Hit},
      {"another body", Request("Accept-Encoding: gzip\r\n", R"({"condition":{"":""},"pageNo":2,"pageSize":3})"), Routed},
      {"another encoding accepted", Request("Accept-Encoding: br\r\n"), Routed},
      {"no encoding accepted", Request(), Routed},
      {"another header", Request("Accept-Encoding: gzip\r\nRange: bytes=0-3\r\n"), Routed},
      {"another id", Request("", "", "GET /api/open/portal/v1/teleplay/getTeleplayInfo/13 HTTP/1.1"), Routed},
      {"the connection to be closed", Request("Accept-Encoding: gzip\r\nConnection: close\r\n"), NotKept},
      {"HTTP/1.0", Request("Accept-Encoding: gzip\r\n", kBody, "POST " + kPath + " HTTP/1.0"), NotKept},
      {"a query string", Request("", kBody, "POST " + kPath + "?x=1 HTTP/1.1"), NotKept},
      {"an escaped path", Request("", kBody, "POST /api/open/portal/v1/homeRecommend/getHomeRecommend%56oPaged HTTP/1.1"),
       NotKept},
      {"a path not kept", Request("", kBody, "POST /api/portal/v1/userCollect/save HTTP/1.1"), NotKept},
      {"an id that is not plain", Request("", "", "GET /api/open/portal/v1/teleplay/getTeleplayInfo/a.b HTTP/1.1"),
       NotKept},
      {"another method", Request("", kBody, "PUT " + kPath + " HTTP/1.1"), NotKept},
  };
  ReplyCache::Ticket same;
  auto first = cache_.Find(Request("Accept-Encoding: gzip\r\n"), same);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->reply, sent);
  for (const Case& c : cases) {
    ReplyCache::Ticket ticket;
    auto kept = cache_.Find(c.request, ticket);
    EXPECT_EQ(kept != nullptr, c.outcome == Hit) << c.name;
    // The loop only looks up and keeps nothing, so the cases do not affect each other and may
    // stand in any order.
    EXPECT_EQ(ticket.keep, c.outcome == Routed) << c.name;
    if (kept) {
      // Sixteen characters are the status line and its \r.
      EXPECT_EQ(kept->reply.substr(0, 16), "HTTP/1.1 200 OK\r");
    }
  }
}

TEST_F(ReplyCacheTest, OnlyWholeSuccessfulRepliesAreKeptAndOnlyForTheCatalogueTheyWereBuiltFrom) {
  struct Case {
    const char* name;
    std::string reply;
  };
  // Each reply breaks one condition for being kept. The short one announces 7 bytes and carries 5.
  // The last is a 200 for HTTP, and only the code in its body marks it as a refusal.
  const Case refused[] = {
      {"a server error", Reply("{}", "500 Internal Server Error")},
      {"a redirect", Reply("", "302 Found", "Location: /x\r\n")},
      {"a reply that closes its connection", Reply("{}", "200 OK", "Connection: close\r\n")},
      {"a reply shorter than its length", Reply("{\"a\":1}").substr(0, Reply("{\"a\":1}").size() - 2)},
      {"a reply without a length", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{}"},
      {"a refusal (each is logged)", Reply(R"({"code":400,"msg":"bad","data":null})")},
  };
  for (const Case& c : refused) {
    // A reply that is not kept goes out unchanged, without a tag. As nothing was stored, the same
    // request misses again in the next round, as KeepFor requires.
    EXPECT_EQ(KeepFor(Request(), c.reply), c.reply) << c.name;
    EXPECT_EQ(cache_.Entries(), 0u) << c.name;
  }

  const std::string sent = KeepFor(Request(), Reply("{\"a\":1}"));
  EXPECT_NE(sent.find("\r\nETag: \""), std::string::npos);
  // The seven characters of the body follow the added header unchanged.
  EXPECT_EQ(sent.substr(sent.size() - 7), "{\"a\":1}");
  ReplyCache::Ticket ticket;
  ASSERT_NE(cache_.Find(Request(), ticket), nullptr);

  ++version_;  // the catalogue changed
  EXPECT_EQ(cache_.Find(Request(), ticket), nullptr);
  // The reply kept at version 1 is not served at version 2. This ticket belongs to version 2, so
  // the step to 3 below makes it too old for Keep.
  ASSERT_TRUE(ticket.keep);
  ++version_;  // ... and again while the reply was being built: it goes out, but is not kept
  EXPECT_NE(cache_.Keep(ticket, Reply("{\"a\":2}"), false).find("{\"a\":2}"), std::string::npos);
  EXPECT_EQ(cache_.Find(Request(), ticket), nullptr);

  version_ = ReplyCache::kUnknownVersion;  // the store cannot tell: everything is routed, nothing kept
  EXPECT_EQ(cache_.Find(Request(), ticket), nullptr);
  EXPECT_FALSE(ticket.keep);
}

TEST_F(ReplyCacheTest, IfNoneMatchNamingTheTagGetsNotModified) {
  const std::string sent = KeepFor(Request(), Reply("{\"a\":1}"));
  // Skips the six characters of "ETag: "; the tag runs to the end of the line and includes its
  // quotes.
  const size_t at = sent.find("ETag: ") + 6;
  const std::string tag = sent.substr(at, sent.find("\r\n", at) - at);
  struct Case {
    std::string ifNoneMatch;
    bool notModified;
  };
  // The weak form W/, a place in a list and * all count as naming the tag. The last case drops the
  // tag's final character and closes the quotes again, so comparing only the beginning would
  // wrongly match.
  const Case cases[] = {{tag, true}, {"W/" + tag, true}, {"\"x\", " + tag, true}, {"*", true},
                        {"\"x\"", false}, {tag.substr(0, tag.size() - 2) + "\"", false}};
  for (const Case& c : cases) {
    ReplyCache::Ticket ticket;
    auto kept = cache_.Find(Request("If-None-Match: " + c.ifNoneMatch + "\r\n"), ticket);
    ASSERT_NE(kept, nullptr) << c.ifNoneMatch;
    EXPECT_EQ(ticket.notModified, c.notModified) << c.ifNoneMatch;
    // The entry holds both forms, and the ticket filled by Find for this very request decides
    // which one goes out.
    const std::string& bytes = ReplyCache::Bytes(*kept, ticket);
    if (c.notModified) {
      EXPECT_EQ(bytes.rfind("HTTP/1.1 304 Not Modified\r\n", 0), 0u);
      EXPECT_NE(bytes.find("ETag: " + tag + "\r\n"), std::string::npos);
      EXPECT_EQ(bytes.find("Content-Length"), std::string::npos);
      // A 304 has no body, so its bytes end with the blank line after the headers.
      EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");
    } else {
      EXPECT_EQ(bytes, sent);
    }
  }
}

TEST_F(ReplyCacheTest, AReplyThatReadTheUserIsKeptAndAnsweredOnlyWithoutAnAuthorization) {
  const std::string token = "Authorization: Bearer abc\r\n";
  // userRead tells the cache that the user was looked at while the reply was built. With an
  // Authorization header the reply may be that user's own, so it is not kept.
  KeepFor(Request(token), Reply("{\"mine\":1}"), /*userRead=*/true);
  EXPECT_EQ(cache_.Entries(), 0u);

  // The same path asked without a user gives the reply for visitors, which may be kept for others
  // who send no Authorization.
  KeepFor(Request(), Reply("{\"mine\":0}"), /*userRead=*/true);
  ReplyCache::Ticket ticket;
  EXPECT_NE(cache_.Find(Request(), ticket), nullptr);
  EXPECT_EQ(cache_.Find(Request(token), ticket), nullptr);
  EXPECT_TRUE(ticket.keep);  // routed, and what it answers is not kept
}

TEST_F(ReplyCacheTest, KeptRepliesStayWithinTheirBudget) {
  ReplyCache small([] { return uint64_t{1}; }, 4 * 1024 * 1024);
  small.Allow(kPath);
  // A hundred such replies come to nearly 59 MiB against a budget of 4 MiB. An even share for one
  // of 16 parts would be 256 KiB, less than a single reply, so the limit checked below is a loose
  // one and not the six replies that 4 MiB would hold.
  const std::string body(600 * 1024, 'x');
  std::string last;
  for (int i = 0; i < 100; ++i) {
    ReplyCache::Ticket ticket;
    last = Request("", "{\"pageNo\":" + std::to_string(i) + "}");
    // Called for the ticket only; Keep cannot store a reply without it.
    small.Find(last, ticket);
    small.Keep(ticket, Reply(body), false);
  }
  // Each of the 16 parts holds at least one largest reply; far fewer than all 100 stay.
  EXPECT_LT(small.Entries(), 60u);
  ReplyCache::Ticket ticket;
  EXPECT_NE(small.Find(last, ticket), nullptr);  // the newest stays
}

// The store's catalogue version, on both stores.
class CatalogueVersionTest : public StoreBackendTest {
 protected:
  // Waits (bounded, in real seconds) until the version differs from `from`.
  bool ChangesFrom(Store& store, uint64_t from) {
    // Asks every 2 ms for up to 10 seconds. An unknown version does not count as a change, since
    // it says nothing about the catalogue. The steady clock keeps the limit right if the system
    // time is moved.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
      const uint64_t now = store.CatalogueVersion();
      if (now != from && now != Store::kUnknownVersion) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Waits for the store to name a version at all. After 10 seconds it gives back kUnknownVersion,
  // which the caller has to check for.
  uint64_t Known(Store& store) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
      const uint64_t now = store.CatalogueVersion();
      if (now != Store::kUnknownVersion) return now;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Store::kUnknownVersion;
  }
};

TEST_P(CatalogueVersionTest, ChangesWithEveryCatalogueWriteOfAnyHandleButNotWithUserData) {
  uint64_t before = Known(Data());
  ASSERT_NE(before, Store::kUnknownVersion);
  Data().Exec("INSERT INTO members(phone, username, nick_name, created_at) VALUES('1', '1', 'n', 0)");
  EXPECT_EQ(Data().CatalogueVersion(), before) << "user data is not the catalogue";

  // This handle's own writes count as they commit: at once, and inside a transaction not before.
  Data().Exec("INSERT INTO labels(id, name) VALUES(1, 'a')");
  // No waiting here: the version must have moved by the time Exec returns, or a reply kept before
  // the write could still be served.
  EXPECT_NE(Data().CatalogueVersion(), before);
  before = Data().CatalogueVersion();
  Data().Transaction([&] {
    Data().Exec("UPDATE labels SET name = 'b' WHERE id = 1");
    // Rows written here could still be rolled back, and a reply built from them must not be kept.
    // The version is therefore unknown until the commit.
    EXPECT_EQ(Data().CatalogueVersion(), Store::kUnknownVersion) << "reads inside a transaction are not kept";
  });
  EXPECT_NE(Data().CatalogueVersion(), before);

  // Another handle's (another process's) write is seen soon, with no write of this one.
  before = Known(Data());
  // A second handle on the same database plays the part of another process.
  auto other = OpenAnother();
  other->Exec("DELETE FROM labels");
  // News of another handle's write may take a moment to arrive, so this waits where the checks
  // above compare at once.
  EXPECT_TRUE(ChangesFrom(Data(), before));
}

MIREL_ON_EVERY_STORE(CatalogueVersionTest);

// The whole server: kept replies on the wire, on the test's store (SQLite, or PostgreSQL with
// MIREL_TEST_STORE=postgresql).
class KeptRepliesTest : public ServerFixture {
 protected:
  // Gives an empty string when no reply came, so a search in the result simply finds nothing.
  std::string Home() {
    auto res = Client().Post(kPath.c_str(), kBody, "application/json");
    return res ? res->body : "";
  }
};

TEST_F(KeptRepliesTest, ARepeatedRequestGetsTheFirstReplyByteForByteAndItsTagGetsNotModified) {
  RawConnection conn(Port());
  ASSERT_TRUE(conn.Connected());
  conn.Send(Request());
  // The connection stays open after a reply, so the closing characters of the JSON mark its end;
  // without them Read would wait the full 10 seconds.
  const std::string first = conn.Read(10, "}]}}");
  conn.Send(Request());
  const std::string second = conn.Read(10, "}]}}");
  ASSERT_EQ(StatusOf(first), 200);
  EXPECT_EQ(second, first);
  const size_t at = first.find("ETag: ");
  ASSERT_NE(at, std::string::npos);
  // The length is the end of the line minus the start and the six characters of "ETag: ". With the
  // header at 100 and its \r\n at 120, the tag has 14 characters.
  const std::string tag = first.substr(at + 6, first.find("\r\n", at) - at - 6);

  conn.Send(Request("If-None-Match: " + tag + "\r\n"));
  const std::string notModified = conn.Read(10, "\r\n\r\n");
  EXPECT_EQ(StatusOf(notModified), 304);
  EXPECT_EQ(notModified.substr(notModified.find("\r\n\r\n") + 4), "");
  // Pipelined after the 304: both answered in order on the same connection.
  conn.Send(Request("If-None-Match: \"other\"\r\n") + Request());
  // "other" is not the tag, so both requests get the full reply. Any stray bytes sent after the
  // 304 would shift this text and fail the comparison.
  EXPECT_EQ(conn.ReadBytes(2 * first.size(), 10), first + first);
}

TEST_F(KeptRepliesTest, ACatalogueChangeIsAnsweredAtOnceFromHereAndSoonFromAnotherProcess) {
  // The first call lets the reply be kept and the second is answered from it, so the changes below
  // have a kept reply to overtake.
  Home();
  const std::string kept = Home();
  ASSERT_NE(kept.find("\"totalCount\":24"), std::string::npos) << kept;

  Context().Data().Exec("UPDATE home_recommends SET name = 'changed here' WHERE id = 1");
  EXPECT_NE(Home().find("changed here"), std::string::npos);

  // Inside the transaction the version is unknown; the next request must see the committed name
  // and not the one kept before.
  Context().Data().Transaction(
      [&] { Context().Data().Exec("UPDATE home_recommends SET name = 'changed in a transaction' WHERE id = 1"); });
  EXPECT_NE(Home().find("changed in a transaction"), std::string::npos);

  const ServerSettings& s = Context().Settings();
  // Opened from the server's own settings, this handle reaches the same database without the
  // server's store knowing of its writes.
  auto other = OpenStore(s.database, s.dataDir / "mirel.db");
  other->Exec("DELETE FROM home_recommends WHERE id = 2");
  bool seen = false;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); !seen && std::chrono::steady_clock::now() < end;) {
    // One of the 24 rows is gone. The change is noticed with a delay, so the request is repeated
    // until the new count shows or 10 seconds have passed.
    seen = Home().find("\"totalCount\":23") != std::string::npos;
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(seen);
}

TEST_F(KeptRepliesTest, AFavouriteFlagFollowsItsUserAndItsChanges) {
  const std::string token = TokenFor("13800138000");
  const std::string info = "/api/open/portal/v1/teleplay/getTeleplayInfo/1";
  const std::string save = R"({"collectType":"1","collectId":"1"})";
  // An empty `who` asks as a visitor who is not logged in.
  auto flag = [&](const std::string& who) { return Get(info, who)["data"]["collectStatus"]; };
  EXPECT_EQ(flag(""), "0");
  // The second visitor's request may be answered from the kept reply. The user's requests after it
  // must not be, or the flag would stay 0 after the save.
  EXPECT_EQ(flag(""), "0");
  EXPECT_EQ(flag(token), "0");
  EXPECT_EQ(PostJson("/api/portal/v1/userCollect/save", save, token)["code"], 0);
  EXPECT_EQ(flag(token), "1");
  // The user's own 1 must not reach a visitor.
  EXPECT_EQ(flag(""), "0");
  EXPECT_EQ(PostJson("/api/portal/v1/userCollect/delUserCollect", save, token)["code"], 0);
  EXPECT_EQ(flag(token), "0");
}

class KeptRepliesWithFaultsTest : public KeptRepliesTest {
 protected:
  // Switches the test faults on for this fixture, so that the test below can plant one through
  // /test/faults.
  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }
};

TEST_F(KeptRepliesWithFaultsTest, AFaultOnAKeptPathStillApplies) {
  // The comma operator drops the first result; the second call gives the kept reply to compare
  // with.
  const std::string kept = (Home(), Home());
  auto res = Client().Post("/test/faults", R"({"path":")" + kPath + R"(","fault":"500","times":1})", "application/json");
  ASSERT_TRUE(res && res->status == 200);
  auto faulty = Client().Post(kPath.c_str(), kBody, "application/json");
  ASSERT_TRUE(faulty);
  // A kept reply exists for this very request, so the fault has to be looked at before the cache
  // answers.
  EXPECT_EQ(faulty->status, 500);
  // The fault was planted for one request and is used up. The old body comes back, so the 500 did
  // not take the place of the kept reply.
  EXPECT_EQ(Home(), kept);
}

}  // namespace
}  // namespace mirel
