// User paths act on the member of the bearer token only, refuse requests without a known token,
// and keep their data across a restart of the server.

#include <gtest/gtest.h>

#include <algorithm>

#include "ServerFixture.h"

namespace mirel {
namespace {

// The two request helpers put the member API prefix in front, so tests name only the rest of the
// path. Calls to the open catalogue go through Get with a full path instead, because it has a
// different prefix.
class UserDataTest : public ServerFixture {
 protected:
  // The body is raw JSON text, which lets a test choose whether a value travels as a number or as
  // a string.
  Json Post(const std::string& path, const std::string& body, const std::string& token) {
    return PostJson("/api/portal/v1" + path, body, token);
  }
  Json GetU(const std::string& path, const std::string& token) { return Get("/api/portal/v1" + path, token); }
  // Collects one member of each item in page order, so comparing the result with a vector also
  // checks the order. An id may arrive as text or as a number: "17" and 17 both give 17.
  static std::vector<int64_t> Ids(const Json& page, const char* member) {
    std::vector<int64_t> out;
    for (const Json& item : page["data"]["data"]) out.push_back(item[member].is_string() ? std::stoll(item[member].get<std::string>()) : item[member].get<int64_t>());
    return out;
  }
};

// Sends each of the 22 paths with each of the three tokens, 66 requests in all. A path is covered
// only if it has a row in the table.
TEST_F(UserDataTest, UserPathsRefuseAMissingOrUnknownToken) {
  struct Case {
    const char* method;
    const char* path;
    // Null in the GET rows, where it is never read. A POST row without content needs "" instead,
    // since a std::string cannot be built from a null pointer.
    const char* body;
  };
  const Case cases[] = {
      {"POST", "/api/portal/v1/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"2","progress":"0.5","contentId":1,"contentNum":1})"},
      {"POST", "/api/portal/v1/watchRecord/getWatchRecordVoPaged", R"({"condition":{"watchType":"1"},"pageNo":"1","pageSize":"1000"})"},
      {"POST", "/api/portal/v1/watchRecord/del/1", ""},
      {"POST", "/api/portal/v1/watchRecord/delAll", R"({"phobe":"1","watchType":"1"})"},
      {"POST", "/api/portal/v1/watchRecord/ktv", R"({"pageNo":1,"pageSize":200,"condition":""})"},
      {"POST", "/api/portal/v1/userCollect/save", R"({"collectType":"1","collectId":"2"})"},
      {"POST", "/api/portal/v1/userCollect/delUserCollect", R"({"collectType":"1","collectId":"2"})"},
      {"POST", "/api/portal/v1/userCollect/getUserCollectVoPaged", R"({"condition":{"collectType":"1"},"pageNo":1,"pageSize":100})"},
      {"POST", "/api/portal/v1/portableMusic/clickMusic", R"({"ids":[1]})"},
      {"POST", "/api/portal/v1/portableMusic/findPage", R"({"pageNo":1,"pageSize":1000,"condition":{"status":0}})"},
      {"POST", "/api/portal/v1/likeMusic/suki", R"({"ids":[1]})"},
      {"POST", "/api/portal/v1/member/getMyVirtualInfo", ""},
      {"GET", "/api/portal/v1/portableMusic/musicCount", nullptr},
      {"GET", "/api/portal/v1/portableMusic/top/1", nullptr},
      {"GET", "/api/portal/v1/portableMusic/del/1", nullptr},
      {"GET", "/api/portal/v1/portableMusic/singOver/1", nullptr},
      {"GET", "/api/portal/v1/portableMusic/clearOver", nullptr},
      {"GET", "/api/portal/v1/portableMusic/clearSing", nullptr},
      {"GET", "/api/portal/v1/portableMusic/addAllSingerMusic/SG001", nullptr},
      {"GET", "/api/portal/v1/likeMusic/sukiList", nullptr},
      {"GET", "/api/portal/v1/likeMusic/delSuki/1", nullptr},
      {"GET", "/api/portal/v1/likeMusic/delAllSuki", nullptr},
  };
  // In turn: no token, a well-formed text that was never issued, and a text whose quotes would
  // change the meaning of an SQL statement if it were pasted into one.
  const std::string tokens[] = {"", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "x' OR '1'='1"};
  for (const Case& c : cases) {
    for (const std::string& token : tokens) {
      SCOPED_TRACE(std::string(c.path) + " token=" + token);
      // The method is wrapped in std::string so that == compares the text; two const char pointers
      // would be compared by address.
      Json reply = std::string(c.method) == "GET" ? Get(c.path, token) : PostJson(c.path, c.body, token);
      // A refusal travels in the envelope's code, while the HTTP status stays 200.
      EXPECT_EQ(lastStatus_, 200);
      EXPECT_EQ(reply["code"], 401) << reply.dump();
      EXPECT_TRUE(reply["data"].is_null());
    }
  }
  // Nothing was stored by any of them.
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM song_requests")), 0);
  // The count must come back as a 64-bit integer: std::get throws on any other alternative instead
  // of converting it.
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM collects")), 0);
}

// Alice stores one favourite, one song request and one watch record. Bob then tries to list,
// delete and clear, and Alice's data is read again afterwards to show that his calls changed
// nothing.
TEST_F(UserDataTest, EachUserSeesAndChangesOnlyTheirOwnData) {
  std::string alice = TokenFor("13900000011");
  std::string bob = TokenFor("13900000012");
  ASSERT_EQ(Post("/userCollect/save", R"({"collectType":"1","collectId":"3"})", alice)["code"], 0);
  ASSERT_EQ(Post("/portableMusic/clickMusic", R"({"ids":[7]})", alice)["code"], 0);
  ASSERT_EQ(Post("/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"3","progress":"0.5","contentId":1,"contentNum":2})", alice)["code"], 0);

  Json bobFavourites = Post("/userCollect/getUserCollectVoPaged", R"({"condition":{"collectType":"1"},"pageNo":1,"pageSize":100})", bob);
  EXPECT_EQ(bobFavourites["data"]["totalCount"], 0);
  EXPECT_EQ(GetU("/portableMusic/musicCount", bob)["data"]["clickNum"], 0);

  // Bob cannot delete Alice's entries by their ids.
  Json aliceDesk = Post("/portableMusic/findPage", R"({"pageNo":1,"pageSize":1000,"condition":{"status":0}})", alice);
  // Must stop the test on failure, because the next line reads the first element of the list.
  ASSERT_EQ(aliceDesk["data"]["totalCount"], 1);
  // Deleting takes the id of the desk entry, not the song's id 7, so the entry has to be looked up
  // through Alice's own list first.
  std::string entry = std::to_string(aliceDesk["data"]["data"][0]["id"].get<int64_t>());
  // Bob's token is known, so this is not a 401: another member's entry is answered as one that
  // does not exist.
  EXPECT_EQ(GetU("/portableMusic/del/" + entry, bob)["code"], 404);
  Json aliceHistory = Post("/watchRecord/getWatchRecordVoPaged", R"({"condition":{"watchType":"1"},"pageNo":"1","pageSize":"1000"})", alice);
  std::string record = std::to_string(aliceHistory["data"]["data"][0]["id"].get<int64_t>());
  EXPECT_EQ(Post("/watchRecord/del/" + record, "", bob)["code"], 404);
  // Clearing by kind clears only the caller's, whatever "phobe" says.
  EXPECT_EQ(Post("/watchRecord/delAll", R"({"phobe":"13900000011","watchType":"1"})", bob)["code"], 0);

  // Read after Bob's attempts: the count is still the one song Alice requested.
  EXPECT_EQ(GetU("/portableMusic/musicCount", alice)["data"]["clickNum"], 1);
  EXPECT_EQ(Post("/watchRecord/getWatchRecordVoPaged", R"({"condition":{"watchType":"1"},"pageNo":"1","pageSize":"1000"})", alice)["data"]["totalCount"], 1);
  // The catalogue marks Alice's favourite for Alice only.
  EXPECT_EQ(Get("/api/open/portal/v1/teleplay/getTeleplayInfo/3", alice)["data"]["collectStatus"], "1");
  EXPECT_EQ(Get("/api/open/portal/v1/teleplay/getTeleplayInfo/3", bob)["data"]["collectStatus"], "0");
  // Without a token this open path still answers, with the favourite unmarked, where the member
  // paths would refuse with 401.
  EXPECT_EQ(Get("/api/open/portal/v1/teleplay/getTeleplayInfo/3")["data"]["collectStatus"], "0");
}

// Follows three songs through the desk: requested, one moved to the top, that one sung, then the
// sung and the waiting lists cleared separately. Each step relies on the state left by the one
// before.
TEST_F(UserDataTest, RequestDeskOrdersTopEntriesFirstAndMovesSungSongs) {
  std::string token = TokenFor("13900000021");
  ASSERT_EQ(Post("/portableMusic/clickMusic", R"({"ids":[1,2,3]})", token)["code"], 0);
  // Requesting a waiting song again does not add it twice.
  ASSERT_EQ(Post("/portableMusic/clickMusic", R"({"ids":[2]})", token)["code"], 0);
  // One path serves both lists, and condition.status selects between them: 0 for waiting entries,
  // 1 for sung ones.
  const char* waiting = R"({"pageNo":1,"pageSize":1000,"condition":{"status":0}})";
  const char* sung = R"({"pageNo":1,"pageSize":1000,"condition":{"status":1}})";
  Json desk = Post("/portableMusic/findPage", waiting, token);
  // Entries stand in the order requested. The repeated request for song 2 neither added an entry
  // nor moved the existing one.
  ASSERT_EQ(Ids(desk, "musicId"), (std::vector<int64_t>{1, 2, 3}));
  // Finds the entry id for a song, which top and singOver expect in their path. Both returns must
  // be std::string for the lambda's return type to be deduced; "0" stands for a song that is not
  // on the page.
  auto entryOf = [&](const Json& page, int64_t song) {
    for (const Json& e : page["data"]["data"])
      if (e["musicId"] == song) return std::to_string(e["id"].get<int64_t>());
    return std::string("0");
  };
  ASSERT_EQ(GetU("/portableMusic/top/" + entryOf(desk, 3), token)["code"], 0);
  // The page is a copy taken at the time of the call, so it has to be fetched again to show the
  // new order.
  desk = Post("/portableMusic/findPage", waiting, token);
  // Song 3 moves to the front, and 1 and 2 keep their order behind it.
  EXPECT_EQ(Ids(desk, "musicId"), (std::vector<int64_t>{3, 1, 2}));
  EXPECT_EQ(desk["data"]["data"][0]["topFlag"], "1");
  EXPECT_EQ(desk["data"]["data"][1]["topFlag"], "0");

  ASSERT_EQ(GetU("/portableMusic/singOver/" + entryOf(desk, 3), token)["code"], 0);
  EXPECT_EQ(Ids(Post("/portableMusic/findPage", waiting, token), "musicId"), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(Ids(Post("/portableMusic/findPage", sung, token), "musicId"), (std::vector<int64_t>{3}));
  // clickNum counts only waiting entries: three requested less one sung leaves 2, and the sung one
  // appears in overNum.
  Json count = GetU("/portableMusic/musicCount", token);
  EXPECT_EQ(count["data"]["clickNum"], 2);
  EXPECT_EQ(count["data"]["overNum"], 1);

  // clearOver removes the sung entries only, so the two waiting ones must still be there until
  // clearSing.
  ASSERT_EQ(GetU("/portableMusic/clearOver", token)["code"], 0);
  EXPECT_EQ(Post("/portableMusic/findPage", sung, token)["data"]["totalCount"], 0);
  EXPECT_EQ(Post("/portableMusic/findPage", waiting, token)["data"]["totalCount"], 2);
  ASSERT_EQ(GetU("/portableMusic/clearSing", token)["code"], 0);
  EXPECT_EQ(Post("/portableMusic/findPage", waiting, token)["data"]["totalCount"], 0);
}

TEST_F(UserDataTest, LikesShowInEverySongListOfTheirUser) {
  std::string token = TokenFor("13900000031");
  ASSERT_EQ(Post("/likeMusic/suki", R"({"ids":[1,13]})", token)["code"], 0);
  ASSERT_EQ(Post("/likeMusic/suki", R"({"ids":[1]})", token)["code"], 0);  // liking twice keeps one like
  EXPECT_EQ(GetU("/portableMusic/musicCount", token)["data"]["likeNum"], 2);
  Json singer = Get("/api/open/portal/v1/singer/info/SG001", token);
  // Without this check a null list would run the loop below zero times and the test would pass
  // without comparing a flag.
  ASSERT_TRUE(singer["data"]["musicList"].is_array());
  for (const Json& song : singer["data"]["musicList"]) {
    // Each song's expected flag is worked out from its id, so unliked songs are checked for "0" as
    // well.
    bool liked = song["id"] == 1 || song["id"] == 13;
    EXPECT_EQ(song["likeFlag"], liked ? "1" : "0") << song.dump();
  }
  // The path takes the song's id, the same 13 that was liked. Repeating the call gives 404 because
  // the like is already gone.
  ASSERT_EQ(GetU("/likeMusic/delSuki/13", token)["code"], 0);
  EXPECT_EQ(GetU("/likeMusic/delSuki/13", token)["code"], 404);
  Json likes = GetU("/likeMusic/sukiList", token);
  ASSERT_EQ(likes["data"].size(), 1u);
  EXPECT_EQ(likes["data"][0]["musicId"], 1);
}

// A record is identified by member, watchType and watchId. The second post for item 13 overwrites
// progress and contentNum, so "0.8" and 3 remain in a single record.
TEST_F(UserDataTest, WatchRecordOfTheSameItemIsUpdatedNotDuplicated) {
  std::string token = TokenFor("13900000041");
  ASSERT_EQ(Post("/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"13","progress":"0.1","contentId":1,"contentNum":1})", token)["code"], 0);
  ASSERT_EQ(Post("/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"13","progress":"0.8","contentId":1,"contentNum":3})", token)["code"], 0);
  Json list = Post("/watchRecord/getWatchRecordVoPaged", R"({"condition":{"watchType":"1"},"pageNo":"1","pageSize":"1000"})", token);
  ASSERT_EQ(list["data"]["totalCount"], 1);
  EXPECT_EQ(list["data"]["data"][0]["progress"], "0.8");
  EXPECT_EQ(list["data"]["data"][0]["contentNum"], 3);
  // The client never sent a name; the server supplies it for item 13.
  EXPECT_EQ(list["data"]["data"][0]["watchName"], "大唐风云");
  // Unknown items are refused and leave nothing behind.
  EXPECT_EQ(Post("/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"999","progress":"0.1","contentId":1,"contentNum":1})", token)["code"], 404);
  EXPECT_EQ(Post("/userCollect/save", R"({"collectType":"2","collectId":"999"})", token)["code"], 404);
  // Removing a favourite that was never saved is a 404, not a silent success.
  EXPECT_EQ(Post("/userCollect/delUserCollect", R"({"collectType":"2","collectId":"1"})", token)["code"], 404);
}

// Stores one or more rows of each kind before the restart, then reads them back with the token
// issued before it.
TEST_F(UserDataTest, UserDataAndTokensSurviveARestart) {
  std::string token = TokenFor("13900000051");
  ASSERT_EQ(Post("/userCollect/save", R"({"collectType":"2","collectId":"4"})", token)["code"], 0);
  ASSERT_EQ(Post("/portableMusic/clickMusic", R"({"ids":[9,10]})", token)["code"], 0);
  ASSERT_EQ(Post("/likeMusic/suki", R"({"ids":[9]})", token)["code"], 0);
  // Progress is free text here, "0%" rather than a fraction, and contentNum may be left out.
  ASSERT_EQ(Post("/watchRecord/addWathRecord", R"({"watchType":"2","watchId":"4","progress":"0%","contentId":3})", token)["code"], 0);

  RestartServer();

  Json count = GetU("/portableMusic/musicCount", token);
  // Checked before the numbers: a 401 here would mean that the token was lost, not the data.
  ASSERT_EQ(count["code"], 0) << count.dump();
  EXPECT_EQ(count["data"]["clickNum"], 2);
  EXPECT_EQ(count["data"]["likeNum"], 1);
  EXPECT_EQ(Post("/userCollect/getUserCollectVoPaged", R"({"condition":{"collectType":"2"},"pageNo":1,"pageSize":100})", token)["data"]["totalCount"], 1);
  Json history = Post("/watchRecord/getWatchRecordVoPaged", R"({"condition":{"watchType":"2"},"pageNo":"1","pageSize":"1000"})", token);
  ASSERT_EQ(history["data"]["totalCount"], 1);
  EXPECT_EQ(history["data"]["data"][0]["contentId"], 3);
  // The catalogue was not loaded a second time.
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM films")), 96);
}

// Reuses the request helpers with a limit of 3, small enough for five sung songs to exceed it.
class KeptSungRequestsTest : public UserDataTest {
 protected:
  void Configure(ServerSettings& settings) override { settings.keptSungRequests = 3; }
};

TEST_F(KeptSungRequestsTest, OnlyTheNewestSungRequestsOfAMemberAreKept) {
  std::string token = TokenFor("13900000041");
  std::string other = TokenFor("13900000042");
  ASSERT_EQ(Post("/portableMusic/clickMusic", R"({"ids":[1,2,3,4,5]})", token)["code"], 0);
  ASSERT_EQ(Post("/portableMusic/clickMusic", R"({"ids":[9]})", other)["code"], 0);
  const char* waiting = R"({"pageNo":1,"pageSize":1000,"condition":{"status":0}})";
  const char* sung = R"({"pageNo":1,"pageSize":1000,"condition":{"status":1}})";
  // The other member sings first, which makes song 9 the oldest of all. A limit counted across
  // members would drop it, so its survival shows that the limit applies to each member separately.
  for (const std::string& who : {other, token}) {
    const Json desk = Post("/portableMusic/findPage", waiting, who);
    // The page was fetched before the loop, so entries leaving the waiting list do not disturb it.
    // Songs are sung in the order 1 to 5, which makes 3, 4 and 5 the newest.
    for (const Json& entry : desk["data"]["data"])
      ASSERT_EQ(GetU("/portableMusic/singOver/" + std::to_string(entry["id"].get<int64_t>()), who)["code"], 0);
  }
  std::vector<int64_t> kept = Ids(Post("/portableMusic/findPage", sung, token), "musicId");
  // Sorted because this test is about which requests remain, not the order of the sung list.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<int64_t>{3, 4, 5}));
  // Another member's are their own.
  EXPECT_EQ(Ids(Post("/portableMusic/findPage", sung, other), "musicId"), (std::vector<int64_t>{9}));
  // Three for one member and one for the other. Counting the table shows that the surplus rows are
  // deleted, not merely left off the page.
  EXPECT_EQ(std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM song_requests")), 4);
}

}  // namespace
}  // namespace mirel
