// The watch records and favourites against the reference server: the bodies the server
// receives, the history and favourites lists, deleting, the login check of favourites, and the
// outbox that keeps a record whose request failed until it can be sent, also across a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "CatalogueServerFixture.h"
#include "core/GameManager.h"
#include "core/SDKManager.h"
#include "services/DataHandler_Record.h"
#include "services/Datahandler_Collect.h"
#include "services/WatchRecordOutbox.h"

namespace mirel {
namespace {

// Prefix of the paths that need a logged-in user; At and PostJsonTo add it themselves.
constexpr const char* kUser = "/api/portal/v1";

// Runs the record and favourite calls through the portal's own transport and then looks at the
// server's side: the requests it logged and the history it keeps. GameManager, SDKManager and the
// record outbox hold the login and the waiting records between calls, so the order of setup and
// teardown matters.
class WatchRecordsTest : public CatalogueServerFixture {
 protected:
  void SetUp() override {
    CatalogueServerFixture::SetUp();
    // The base fixture has opened prefs_ by now; both the game manager and the records work on
    // that same store.
    game_ = std::make_unique<GameManager>(*prefs_);
    DataHandler_Record::Attach(prefs_.get());
  }
  void TearDown() override {
    // The reverse of SetUp: the records let go of the store first, and the base fixture takes down
    // its own parts last.
    DataHandler_Record::Attach(nullptr);
    game_.reset();
    // A static value that would otherwise leave the next test logged in.
    SDKManager::UserId.clear();
    CatalogueServerFixture::TearDown();
  }

  // Logs `phone` in as the portal would have: the token in the store, the user known.
  void LogIn(const std::string& phone) {
    // The same phone gives the same member, so logging in again later in a test returns to the
    // earlier user.
    const UserId member = Context().EnsureMember(phone, "tester");
    ASSERT_TRUE(prefs_->SetString(GameManager::CurrentUserKey(), Context().IssueToken(member)));
    game_->M_User = UserInfo{.M_Id = std::to_string(member), .M_Name = phone, .M_Tel = phone, .M_Icon = "", .M_Token = ""};
    // Read back from the store, so that the tests' own requests use the very token the portal
    // sends.
    token_ = prefs_->GetString(GameManager::CurrentUserKey());
    SDKManager::UserId = phone;
  }

  // The bodies of the watch records the server accepted, in order, once there are `count` of
  // them (or 10 s have passed).
  std::vector<std::string> AddedBodies(size_t count) {
    // Collected across rounds, because the requests taken from the log in one round are not handed
    // out again in the next.
    std::vector<std::string> bodies;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      // Records answered with an error are left out, so a failed attempt does not count as a
      // delivery.
      for (const Seen& s : TakeSeen())
        if (s.path == std::string(kUser) + "/watchRecord/addWathRecord" && s.status == 200) bodies.push_back(s.body);
      // With a count of 0 the log is read exactly once and nothing is waited for.
      if (bodies.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return bodies;
  }
  // The last request to `path` (under the user paths) the server logged, waiting for it a while.
  Seen At(const std::string& path) {
    // Requests taken while looking for the path are gone for later calls. Checks with At must
    // therefore follow the order in which the requests were made.
    std::vector<Seen> all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      for (Seen& s : TakeSeen()) all.push_back(std::move(s));
      // Searched from the newest backwards, so a repeated request gives its latest body.
      for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->path == kUser + path) return *it;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "no request to " << path;
    // An empty request lets the caller's comparisons fail as well instead of stopping the run.
    return {};
  }
  // Idle means only that no request is under way; after a failure records may still be waiting, so
  // the tests ask for Waiting() separately.
  bool OutboxIdle() { return !WatchRecordOutbox::Sending(); }

  // The user's film history as the server lists it: watchId and progress per entry.
  std::vector<std::string> History(const std::string& kind = "1") {
    // Asks the server directly with the member's token and not through the portal's code, which
    // makes it an independent check of what has arrived.
    Json list = PostJsonTo("/watchRecord/getWatchRecordVoPaged",
                           R"({"condition":{"watchType":")" + kind + R"("},"pageNo":1,"pageSize":100})");
    std::vector<std::string> out;
    for (const auto& e : list["data"]["data"]) out.push_back(e["watchId"].get<std::string>() + ":" + e["progress"].get<std::string>());
    // Sorted, so the expectations do not depend on the order in which the server lists entries.
    std::sort(out.begin(), out.end());
    return out;
  }
  Json PostJsonTo(const std::string& path, const std::string& body) { return PostJson(kUser + path, body, token_); }

  std::unique_ptr<GameManager> game_;
  std::string token_;
};

TEST_F(WatchRecordsTest, FilmChapterAndSongRecordsSendTheirBodies) {
  LogIn("13700000001");
  struct Case {
    const char* what;
    std::string contentId;
    int index;
    const char* progress;
    int kind;
    const char* body;
  };
  // The index travels differently per kind. Films and songs send it as contentNum beside a
  // contentId of 1; a chapter sends it as contentId, 1207 here, and has no contentNum.
  const Case cases[] = {
      {"film episode 3", "12", 3, "35%", 1, R"({"watchType":"1","watchId":"12","progress":"35%","contentId":1,"contentNum":3})"},
      {"fiction chapter", "4", 1207, "0%", 2, R"({"watchType":"2","watchId":"4","progress":"0%","contentId":1207})"},
      {"song", "9", 0, "0%", 3, R"({"watchType":"3","watchId":"9","progress":"0%","contentId":1,"contentNum":0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The body is checked on its own first, then as it arrived at the server, so a mismatch shows
    // which of the two steps changed it.
    EXPECT_EQ(DataHandler_Record::AddBody(c.contentId, c.index, c.progress, c.kind), c.body);
    DataHandler_Record::AddWathRecord(c.contentId, c.index, c.progress, c.kind);
    // Both conditions are needed: idle alone is also true after a failed attempt, and only an
    // empty outbox shows that the record was accepted.
    ASSERT_TRUE(Await([&] { return OutboxIdle() && WatchRecordOutbox::Waiting() == 0; }));
    EXPECT_EQ(AddedBodies(1), std::vector<std::string>{c.body});
  }
  EXPECT_EQ(History("1"), std::vector<std::string>{"12:35%"});
  EXPECT_EQ(History("3"), std::vector<std::string>{"9:0%"});
}

TEST_F(WatchRecordsTest, TheHistoryListsDeletesOneAndDeletesAllOfAKind) {
  LogIn("13700000002");
  // The outer optional tells whether the callback ran, the inner value whether there was a list;
  // an empty history is a call with null.
  std::optional<MaybeAssets> got;
  DataHandler_Record::GetWatchRecordList(owner_, 1, [&](const MaybeAssets& list) { got = list; });
  ASSERT_TRUE(Await([&] { return got.has_value(); }));
  EXPECT_FALSE(*got) << "an empty history is delivered as null";

  DataHandler_Record::AddWathRecord("3", 1, "10%", 1);
  DataHandler_Record::AddWathRecord("5", 2, "90%", 1);
  DataHandler_Record::AddWathRecord("2", 0, "0%", 3);
  ASSERT_TRUE(Await([&] { return WatchRecordOutbox::Waiting() == 0; }));
  // Without the reset the next wait would end at once on the answer of the first call.
  got.reset();
  DataHandler_Record::GetWatchRecordList(owner_, 1, [&](const MaybeAssets& list) { got = list; });
  ASSERT_TRUE(Await([&] { return got.has_value(); }));
  ASSERT_TRUE(*got);
  // The song stored above belongs to kind 3 and must not show up in the list of kind 1.
  ASSERT_EQ((*got)->size(), 2u);
  for (const auto& a : **got) {
    EXPECT_EQ(a->type, AssetType::MOVIE);
    EXPECT_FALSE(a->name.empty());
    EXPECT_EQ(a->contentName, a->name);
  }
  EXPECT_EQ(At("/watchRecord/getWatchRecordVoPaged").body, R"({"condition":{"watchType":"1"},"pageNo":"1","pageSize":"1000"})");

  // One entry by its history id: a path segment, POST without a body.
  const std::string entry = std::to_string((**got)[0]->id);
  std::optional<bool> deleted;
  DataHandler_Record::DelWatchRecord(owner_, entry, [&](bool ok) { deleted = ok; });
  ASSERT_TRUE(Await([&] { return deleted.has_value(); }));
  EXPECT_TRUE(*deleted);
  Seen del = At("/watchRecord/del/" + entry);
  EXPECT_EQ(del.method, "POST");
  EXPECT_EQ(del.body, "");
  EXPECT_EQ(del.contentType, "application/json");
  deleted.reset();
  DataHandler_Record::DelWatchRecord(owner_, entry, [&](bool ok) { deleted = ok; });
  ASSERT_TRUE(Await([&] { return deleted.has_value(); }));
  // The callback still runs when the server refuses, with false; it is not left out as for a reply
  // that cannot be decoded.
  EXPECT_FALSE(*deleted) << "the server no longer has it";
  // An id that is not one plain segment stays inside the delete path.
  deleted.reset();
  // Sent unescaped, the dots and slashes would lead to the path that deletes everything; the id
  // has to be encoded as one segment.
  DataHandler_Record::DelWatchRecord(owner_, "1/../../delAll", [&](bool ok) { deleted = ok; });
  ASSERT_TRUE(Await([&] { return deleted.has_value(); }));
  EXPECT_FALSE(*deleted);
  EXPECT_EQ(At("/watchRecord/del/1/../../delAll").method, "POST") << "one segment, decoded by the server";
  // Two film entries minus the one deleted: the odd id removed nothing.
  EXPECT_EQ(History("1").size(), 1u);

  std::optional<bool> cleared;
  DataHandler_Record::DeleteAllRecord(owner_, "1", [&](bool ok) { cleared = ok; });
  ASSERT_TRUE(Await([&] { return cleared.has_value(); }));
  EXPECT_TRUE(*cleared);
  EXPECT_EQ(At("/watchRecord/delAll").body, R"({"phobe":"13700000002","watchType":"1"})");
  EXPECT_TRUE(History("1").empty());
  // The song's entry is untouched, since the request names the kind to clear.
  EXPECT_EQ(History("3"), std::vector<std::string>{"2:0%"}) << "other kinds stay";
}

TEST_F(WatchRecordsTest, AFavouriteWhileLoggedOutSendsNothing_LoggedInItIsAddedListedAndRemoved) {
  // Every callback adds one entry, so the size shows how many calls were answered and in which
  // order.
  std::vector<std::pair<bool, std::string>> results;
  auto record = [&](bool ok, const std::string& msg) { results.emplace_back(ok, msg); };
  Datahandler_Collect::AdduserCollect(owner_, AssetType::MOVIE, "3", record);
  Datahandler_Collect::DelUserCollect(owner_, AssetType::MOVIE, "3", record);
  using R = std::vector<std::pair<bool, std::string>>;
  // Compared without pumping: while logged out the callback runs inside the call itself.
  EXPECT_EQ(results, (R{{false, "请先登录再进行收藏操作!"}, {false, "请先登录再进行收藏操作!"}})) << "answered at once";
  // Gives a request that was sent by mistake the time to arrive; otherwise the empty log would
  // prove nothing.
  Drain();
  EXPECT_TRUE(TakeSeen().empty()) << "nothing was sent";

  LogIn("13700000003");
  results.clear();
  Datahandler_Collect::AdduserCollect(owner_, AssetType::MOVIE, "3", record);
  // Waiting for each answer before the next call keeps the results in a fixed order.
  ASSERT_TRUE(Await([&] { return results.size() == 1; }));
  EXPECT_EQ(At("/userCollect/save").body, R"({"collectType":"1","collectId":"3"})");
  std::optional<BaseAssetList> list;
  Datahandler_Collect::GetUserCollectList(owner_, AssetType::MOVIE, [&](const BaseAssetList& l) { list = l; });
  ASSERT_TRUE(Await([&] { return list.has_value(); }));
  EXPECT_EQ(At("/userCollect/getUserCollectVoPaged").body, R"({"condition":{"collectType":"1"},"pageNo":1,"pageSize":100})");
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]->contentId, "3");
  EXPECT_EQ((*list)[0]->type, AssetType::MOVIE);
  Datahandler_Collect::DelUserCollect(owner_, AssetType::MOVIE, "3", record);
  ASSERT_TRUE(Await([&] { return results.size() == 2; }));
  Datahandler_Collect::DelUserCollect(owner_, AssetType::MOVIE, "3", record);  // no longer there
  ASSERT_TRUE(Await([&] { return results.size() == 3; }));
  // The second removal finds nothing and passes the server's refusal on with false and its
  // message.
  EXPECT_EQ(results, (R{{true, "收藏成功"}, {true, "取消收藏成功"}, {false, "未收藏该内容"}}));
  list.reset();
  Datahandler_Collect::GetUserCollectList(owner_, AssetType::MOVIE, [&](const BaseAssetList& l) { list = l; });
  ASSERT_TRUE(Await([&] { return list.has_value(); }));
  // Differs from the watch history, where an empty list is delivered as null.
  EXPECT_TRUE(list->empty()) << "no favourites: an empty list, not null";
}

TEST_F(WatchRecordsTest, RepliesThatDoNotDecodeCallNothing) {
  LogIn("13700000004");
  // The add reads msg as text: absent or null fails; the remove reads it as safe text.
  EXPECT_FALSE(Datahandler_Collect::DecodeResult(std::string(R"({"code":"0"})"), Datahandler_Collect::MsgRead::Text));
  EXPECT_FALSE(Datahandler_Collect::DecodeResult(std::string(R"({"code":"0","msg":null})"), Datahandler_Collect::MsgRead::Text));
  // Safe text turns a null msg into an empty string, so the same reply that fails the add is a
  // success for the remove.
  EXPECT_EQ(Datahandler_Collect::DecodeResult(std::string(R"({"code":"0","msg":null})"), Datahandler_Collect::MsgRead::SafeText),
            (std::pair<bool, std::string>{true, ""}));
  EXPECT_FALSE(DataHandler_Record::DecodeResult(std::nullopt));
  EXPECT_FALSE(DataHandler_Record::DecodeResult(std::string("<html>")));
  // A numeric 0 counts as success here. The comparison with true also requires that a value is
  // present at all.
  EXPECT_EQ(DataHandler_Record::DecodeResult(std::string(R"({"code":0})")), true);
  // A readable refusal gives false, which differs from the empty result of a reply that cannot be
  // read.
  EXPECT_EQ(DataHandler_Record::DecodeResult(std::string(R"({"code":"404"})")), false);
  // A history element that cannot be read ends the decode.
  EXPECT_FALSE(DataHandler_Record::DecodeWatchRecordList(
      std::string(R"({"code":0,"data":{"totalCount":2,"data":[{"id":1,"watchName":"a","watchId":"1","watchImg":""},)"
                  R"({"id":"2","watchName":"b","watchId":"2","watchImg":""}]}})"),
      AssetType::MOVIE));

  // One reply arrives but is no usable JSON, the other is a server error; neither may reach its
  // callback.
  Fault(std::string(kUser) + "/userCollect/save", "malformed");
  Fault(std::string(kUser) + "/watchRecord/getWatchRecordVoPaged", "500");
  bool called = false;
  Datahandler_Collect::AdduserCollect(owner_, AssetType::MOVIE, "3", [&](bool, const std::string&) { called = true; });
  DataHandler_Record::GetWatchRecordList(owner_, 1, [&](const MaybeAssets&) { called = true; });
  // Runs the transport until both requests are over, so an unset flag means that they were
  // answered without a callback.
  Drain();
  EXPECT_FALSE(called);
}

TEST_F(WatchRecordsTest, RecordsSentWhileTheServerIsDownArriveOnceInOrderWhenItIsBack) {
  LogIn("13700000005");
  // From here each attempt fails to connect, and the records have to stay in the outbox.
  StopServer();
  DataHandler_Record::AddWathRecord("1", 1, "10%", 1);
  // Lets the first attempt finish, so that the second record starts an attempt of its own.
  ASSERT_TRUE(Await([&] { return OutboxIdle(); }));
  DataHandler_Record::AddWathRecord("2", 2, "20%", 1);  // tries the oldest again, which fails
  ASSERT_TRUE(Await([&] { return OutboxIdle(); }));
  // Two failed rounds have neither lost a record nor stored one twice.
  EXPECT_EQ(WatchRecordOutbox::Waiting(), 2u);
  EXPECT_TRUE(prefs_->HasKey(WatchRecordOutbox::kOutboxKey)) << "kept in the preference store";

  // The server back (on another port, with its data), the portal pointed at it again.
  StartServer();
  // The log belongs to the server instance that was stopped, so recording is switched on again for
  // the new one.
  RecordRequests();
  // Back to the defaults first, then the new address is set as the only override.
  ProjectConfig::RestoreDefaults();
  ProjectConfigOverrides overrides;
  overrides.server = Base();
  ASSERT_TRUE(ProjectConfig::ApplyOverrides(overrides).Ok());
  // One new record is enough to send the whole queue: it joins at the end and the older ones go
  // first.
  DataHandler_Record::AddWathRecord("3", 3, "30%", 1);
  ASSERT_TRUE(Await([&] { return WatchRecordOutbox::Waiting() == 0 && OutboxIdle(); }));
  // Exactly three bodies in the order of their storing, none of them twice.
  EXPECT_EQ(AddedBodies(3), (std::vector<std::string>{
                                R"({"watchType":"1","watchId":"1","progress":"10%","contentId":1,"contentNum":1})",
                                R"({"watchType":"1","watchId":"2","progress":"20%","contentId":1,"contentNum":2})",
                                R"({"watchType":"1","watchId":"3","progress":"30%","contentId":1,"contentNum":3})"}));
  // Once the last record is accepted the key is removed, so the next start finds no outbox to
  // load.
  EXPECT_FALSE(prefs_->HasKey(WatchRecordOutbox::kOutboxKey));
  EXPECT_EQ(History(), (std::vector<std::string>{"1:10%", "2:20%", "3:30%"}));
}

TEST_F(WatchRecordsTest, WaitingRecordsSurviveARestartAndGoOnlyForTheirOwnUser) {
  LogIn("13700000006");
  // Kept to show later that the second login with this phone is the same member and not a new one.
  const std::string first = game_->M_User->M_Id;
  // The server can be reached but refuses, the other way for a record to stay in the outbox
  // besides a lost connection.
  Fault(std::string(kUser) + "/watchRecord/addWathRecord", "500");
  DataHandler_Record::AddWathRecord("4", 1, "40%", 1);
  ASSERT_TRUE(Await([&] { return OutboxIdle(); }));
  DataHandler_Record::AddWathRecord("5", 1, "50%", 1);
  ASSERT_TRUE(Await([&] { return OutboxIdle(); }));
  ASSERT_EQ(WatchRecordOutbox::Waiting(), 2u);
  ClearFaults();
  // Discards the failed attempts, so the log read further down starts with the new run.
  TakeSeen();

  // A new run on the same store: another user logs in first, then the first one again.
  DataHandler_Record::Attach(nullptr);
  // The old store is closed before the same file is opened again, as at a restart.
  prefs_.reset();
  prefs_ = PreferenceStore::Open(DataDir() / "portal-preferences.db").store;
  // HttpUtility and GameManager both take a reference to the store and must be built again for the
  // new one.
  http_ = std::make_unique<HttpUtility>(transport_, *prefs_);
  game_ = std::make_unique<GameManager>(*prefs_);
  DataHandler_Record::Attach(prefs_.get());
  // Read from the store by Attach alone, before anybody has logged in and without sending.
  EXPECT_EQ(WatchRecordOutbox::Waiting(), 2u);
  LogIn("13700000007");
  DataHandler_Record::SendWaitingRecords();
  // After this nothing is in flight, so a single look at the log is enough.
  Drain();
  EXPECT_TRUE(AddedBodies(0).empty()) << "another user's records are not sent with this user's token";
  // The list of the second user, as LogIn has replaced the token: the records were not credited to
  // the wrong member either.
  EXPECT_TRUE(History().empty());

  LogIn("13700000006");
  // The waiting records belong to this member; with another id they would stay in the outbox and
  // the wait below would run out.
  ASSERT_EQ(game_->M_User->M_Id, first);
  DataHandler_Record::SendWaitingRecords();
  ASSERT_TRUE(Await([&] { return WatchRecordOutbox::Waiting() == 0 && OutboxIdle(); }));
  // The order of storing has survived the restart and the other user's login in between.
  EXPECT_EQ(AddedBodies(2), (std::vector<std::string>{
                                R"({"watchType":"1","watchId":"4","progress":"40%","contentId":1,"contentNum":1})",
                                R"({"watchType":"1","watchId":"5","progress":"50%","contentId":1,"contentNum":1})"}));
  EXPECT_EQ(History(), (std::vector<std::string>{"4:40%", "5:50%"}));
}

}  // namespace
}  // namespace mirel
