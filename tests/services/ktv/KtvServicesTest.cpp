// The karaoke song and catalogue services against the reference server on loopback: each
// operation's method, path and body as sent, its reply decoded, refusals and undecodable replies,
// and the request list's order after set-on-top and mark-as-sung.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "platform/bus/EventBus.h"
#include "core/MsgKey.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "../LoopbackPump.h"
#include "server/ServerFixture.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {
namespace {

using namespace JsonDataDecode;
using K = DataHeader_NewKTV;
// What the requests of these tests are sent for.
const TaskOwnerPtr& Owner() {
  // Built on the first call and held by the static until the process ends, so no test can lose a
  // callback through its owner going away.
  static const TaskOwnerPtr owner = std::make_shared<TaskOwner>();
  return owner;
}
using C = DataHandler_Ktv;

// The real transport, with every request it was given kept for the test to read.
class RecordingTransport : public HttpTransport {
 public:
  HttpRequestHandle Send(HttpRequest request, HttpCallback callback) override {
    // The copy has to be taken before the move on the next line, which may leave the request
    // empty. Recording first also keeps requests that later fail.
    sent.push_back(request);
    return real.Send(std::move(request), std::move(callback));
  }
  bool Cancel(HttpRequestHandle handle) override { return real.Cancel(handle); }
  void Pump() override { real.Pump(); }
  size_t Pending() const override { return real.Pending(); }
  void Wait(std::chrono::milliseconds limit) override { real.Wait(limit); }
  // Passes straight through without an entry in sent, so a count of sent requests does not cover
  // these lookups.
  RedirectLookup BlockingGetNoRedirect(const std::string& url) override { return real.BlockingGetNoRedirect(url); }

  CurlTransport real;
  // In the order of the Send calls, which the path-escaping test relies on to pair requests with
  // paths. It keeps growing within a test, so a test that counts part of its traffic clears it
  // first.
  std::vector<HttpRequest> sent;
};

class KtvServices : public ServerFixture {
 protected:
  // Lets the tests that call Fault() have this server spoil its replies on chosen paths.
  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }

  // The order matters. The base fixture comes first because the port, data directory and token are
  // taken from it; the defaults are restored before the override so that settings from an earlier
  // test do not leak in; and the preferences have to be open before HttpUtility is built on them.
  void SetUp() override {
    ServerFixture::SetUp();
    ProjectConfig::RestoreDefaults();
    ProjectConfigOverrides overrides;
    overrides.server = "http://127.0.0.1:" + std::to_string(Port());
    // A failure here ends SetUp, and GoogleTest then skips the test body, so no request goes out
    // to an address other than the loopback server.
    ASSERT_TRUE(ProjectConfig::ApplyOverrides(overrides).Ok());
    prefs_ = PreferenceStore::Open(DataDir() / "portal-preferences.db").store;
    prefs_->SetString(ProjectConfig::UserKey, TokenFor("13900139000"));
    http_ = std::make_unique<HttpUtility>(transport_, *prefs_);
    // A plain pointer that owns nothing; http_ keeps the object alive, and TearDown has to clear
    // the pointer first.
    HttpUtility::Instance = http_.get();
  }

  // Undoes SetUp in reverse. The global pointer is cleared before its object is destroyed,
  // HttpUtility goes before the preferences it refers to, and the server is stopped last.
  void TearDown() override {
    HttpUtility::Instance = nullptr;
    http_.reset();
    prefs_.reset();
    ProjectConfig::RestoreDefaults();
    ServerFixture::TearDown();
  }

  // Pumps until nothing is in flight, bounded in real seconds.
  void Drain() { PumpUntilIdle(transport_); }
  // Goes out through the fixture's own client rather than transport_, so setting a fault adds
  // nothing to sent.
  void Fault(const std::string& path, const std::string& fault) { AddFault(Client(), path, fault); }

  // Turns the asynchronous call into a plain one: it sends, pumps until idle and returns the list.
  // The callback may hold references to these locals because Drain() runs before they go out of
  // scope. A null list is returned as an empty vector, so callers here cannot tell the two apart.
  std::vector<MusicClickPtr> Requests(int status) {
    std::optional<std::vector<MusicClickPtr>> got;
    // Kept apart from got, since a null list is a valid answer and would otherwise look like a
    // callback that never ran.
    bool called = false;
    K::GetSongList<MusicClick>(Owner(), [&](auto list) { called = true, got = std::move(list); }, status);
    Drain();
    EXPECT_TRUE(called);
    return got ? *got : std::vector<MusicClickPtr>{};
  }

  LogCapture log_;
  // Declared before http_, which is built on it: members are destroyed in reverse order, so the
  // transport outlives its user even if TearDown did not get to reset it.
  RecordingTransport transport_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<HttpUtility> http_;
};

// One row of the table below. The call starts an operation, and its callback sets the flag when
// the decoded reply meets that row's own condition, so the flag says more than that a reply
// arrived.
struct PathCase {
  const char* name;
  std::function<void(bool& called)> call;
  const char* method;
  // Relative to ProjectConfig::ServiceHead(), with any code or id already appended.
  std::string path;
  std::optional<std::string> body;  // nothing: no body at all
};

// The rows share one server and build on each other, so their order counts. RequestMusic puts
// songs in the list before GetSongCount and GetSongList look for them, and AddLikeList adds 5 and
// 6 before GetLikeList expects exactly two; the removals come after.
TEST_F(KtvServices, EveryOperationSendsItsPathAndBodyAndItsReplyReachesTheCallback) {
  // Makes the callback for operations that answer with a bool. It stores the answer itself, so a
  // refusal leaves the flag false and fails the row.
  auto flag = [](bool& c) { return [&c](bool ok) { c = ok; }; };
  // Bodies are compared as text, so member order and spelling count: some rows put pageSize before
  // pageNo, and two use pageIndex. An unset value is not treated alike everywhere either: spell,
  // twoCategoryId and GetNewList's categoryId are written as null, while an unset level or pid is
  // left out altogether.
  const std::vector<PathCase> cases = {
      {"SingerProtalPage hot", [](bool& c) { K::SingerProtalPage(Owner(), [&c](auto l) { c = l && l->size() == 6; }, "", "", 1); },
       "POST", K::URL_singerProtalPage, R"({"pageSize":6,"pageNo":1,"condition":{"spell":"","twoCategoryId":"","hotSort":1}})"},
      {"SingerProtalPage all", [](bool& c) { K::SingerProtalPage(Owner(), [&c](auto l) { c = l && l->size() > 6; }, std::nullopt, std::nullopt, 0); },
       "POST", K::URL_singerProtalPage, R"({"pageSize":1000,"pageNo":1,"condition":{"spell":null,"twoCategoryId":null,"hotSort":0}})"},
      {"SongPage", [](bool& c) { K::SongPage(Owner(), [&c](auto l) { c = l && !l->empty(); }, ""); },
       "POST", K::URL_songPage, R"({"condition":{"spell":""},"pageNo":1,"pageSize":1000})"},
      {"SingerContent", [](bool& c) { K::SingerContent(Owner(), [&c](auto s) { c = s && s->code == "SG001" && !s->musicList.empty(); }, "SG001"); },
       "GET", K::URL_singerContent + "SG001", std::nullopt},
      {"AddSingerPlayNum", [&](bool& c) { K::AddSingerPlayNum(Owner(), flag(c), "SG001"); }, "GET", K::URL_singerPLays + "SG001", std::nullopt},
      {"AddSingerAllSong", [&](bool& c) { K::AddSingerAllSong(Owner(), flag(c), "SG001"); }, "GET", K::URL_AddSingerAllSong + "SG001", std::nullopt},
      {"RequestMusic", [&](bool& c) { K::RequestMusic(Owner(), flag(c), {3, 4}); }, "POST", K::URL_requestMusic, R"({"ids":[3,4]})"},
      {"DeleteAllSung", [&](bool& c) { K::DeleteAllSung(Owner(), flag(c)); }, "GET", K::URL_DelAllSingOver, std::nullopt},
      {"GetSongCount", [](bool& c) { K::GetSongCount(Owner(), [&c](auto n) { c = n && n->clickNum > 0; }); }, "GET", K::URL_GetSingNum, std::nullopt},
      {"GetSongList", [](bool& c) { K::GetSongList(Owner(), [&c](auto l) { c = l && !l->empty(); }, 0); },
       "POST", K::URL_GetSing, R"({"pageNo":1,"pageSize":1000,"condition":{"status":0}})"},
      {"AddLikeList", [&](bool& c) { K::AddLikeList(Owner(), flag(c), {5, 6}); }, "POST", K::URL_AddLikeList, R"({"ids":[5,6]})"},
      {"GetLikeList", [](bool& c) { K::GetLikeList(Owner(), [&c](auto l) { c = l && l->size() == 2; }); }, "GET", K::URL_GetLikeList, std::nullopt},
      {"RemoveLike", [&](bool& c) { K::RemoveLike(Owner(), flag(c), 5); }, "GET", K::URL_DelLike + "5", std::nullopt},
      {"RemoveAllLike", [&](bool& c) { K::RemoveAllLike(Owner(), flag(c)); }, "GET", K::URL_DelAllLike, std::nullopt},
      {"DeletAllRequestSong", [&](bool& c) { K::DeletAllRequestSong(Owner(), flag(c)); }, "GET", K::URL_DelAllRequestSong, std::nullopt},
      {"GetAssetsType without level and pid", [](bool& c) { K::GetAssetsType(Owner(), [&c](auto) { c = true; }, std::nullopt, std::nullopt); },
       "POST", K::URL_GetCategoryList, R"({"condition":{"categoryType":"5"},"pageNo":1,"pageSize":50})"},
      {"GetKTVRecord", [](bool& c) { K::GetKTVRecord(Owner(), [&c](auto) { c = true; }); },
       "POST", K::URL_KTVRecord, R"({"pageNo":1,"pageSize":200,"condition":""})"},
      {"catalogue GetAssetsType", [](bool& c) {
         // Shares its name with the K operation above but asks for categoryType "3" instead of
         // "5". The level "1" appears in the body, and the unset pid leaves no trace there.
         C::GetAssetsType(Owner(), [&c](auto kinds) { c = !kinds.empty() && kinds[0]->M_Type == AssetType::KTV && kinds[0]->M_Name == "流行"; }, "1", std::nullopt); },
       "POST", C::URL_GetCategoryList, R"({"condition":{"categoryType":"3","levels":"1"},"pageNo":1,"pageSize":50})"},
      {"GetKtvRecommend", [](bool& c) { C::GetKtvRecommend(Owner(), "29", [&c](auto l) { c = l && !l->empty() && (*l)[0]->type == AssetType::KTV; }); },
       "POST", C::URL_GetPortableMusicRecommendList, R"({"condition":{"categoryId":"29"},"pageNo":1,"pageSize":500})"},
      {"GetKtvArea", [](bool& c) { C::GetKtvArea(Owner(), "29", [&c](auto l) { c = l && !l->empty(); }); },
       "POST", C::URL_GetPortableMusicPrefecture, R"({"condition":{"categoryId":"29"},"pageNo":1,"pageSize":500})"},
      {"GetKtvContent", [](bool& c) { C::GetKtvContent(Owner(), "1", [&c](Data_KtvPtr s) { c = s && s->Name == "夏日微风" && !s->LyricUrl.empty(); }); },
       "GET", C::URL_GetPortableMusicInfo + "1", std::nullopt},
      {"GetAssetList", [](bool& c) { C::GetAssetList(Owner(), R"({"condition":{},"pageNo":1,"pageSize":5})", [&c](auto l) { c = l.size() == 5; }); },
       "POST", C::URL_GetPortableMusicList, R"({"condition":{},"pageNo":1,"pageSize":5})"},
      {"GetFreeList", [](bool& c) { C::GetFreeList(Owner(), "29", [&c](auto l) { c = !l.empty(); }); },
       "POST", C::URL_GetPortableMusicList, R"({"condition":{"costTypes":"1","categoryId":"29"},"pageIndex":1,"pageSize":50})"},
      {"GetNewList", [](bool& c) { C::GetNewList(Owner(), std::nullopt, [&c](auto l) { c = l.size() == 24; }); },
       "POST", C::URL_GetPortableMusicList, R"({"condition":{"categoryId":null},"pageIndex":1,"pageSize":24})"},
  };
  for (const PathCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Makes the count below cover this row alone.
    transport_.sent.clear();
    bool called = false;
    row.call(called);
    // Has to finish before the iteration ends, as the callback writes to called through a
    // reference.
    Drain();
    // Exactly one request per operation. Asserted because sent[0] is read next; a failure stops
    // the remaining rows too.
    ASSERT_EQ(transport_.sent.size(), 1u);
    const HttpRequest& sent = transport_.sent[0];
    EXPECT_EQ(HttpMethodName(sent.method), row.method);
    EXPECT_EQ(sent.url, ProjectConfig::ServiceHead() + row.path);
    if (row.body) {
      EXPECT_EQ(sent.body, *row.body);
    } else {
      // Checks the kind rather than the text, since an empty body would still be a body.
      EXPECT_EQ(sent.bodyKind, HttpBodyKind::None);
    }
    EXPECT_TRUE(called) << "the reply did not reach the callback as expected";
  }
}

// Follows songs 1, 2, 3 through the list: putting 3 on top gives 3, 1, 2; marking it sung leaves
// 1, 2 and moves 3 to the sung list; deleting song 1 leaves 2.
TEST_F(KtvServices, TheRequestListKeepsSetOnTopFirstAndMovesSungEntriesToTheSungList) {
  bool ok = false;
  K::RequestMusic(Owner(), [&](bool r) { ok = r; }, {1, 2, 3});
  Drain();
  ASSERT_TRUE(ok);
  // Reduces entries to their song ids for comparison. The operations below take the entry's own id
  // instead, which is why they pass ->id and not ->musicId.
  auto ids = [](const std::vector<MusicClickPtr>& list) {
    std::vector<int> songs;
    for (const auto& e : list) songs.push_back(e->musicId);
    return songs;
  };
  auto waiting = Requests(K::kRequested);
  // Asserted because waiting[2] is used next.
  ASSERT_EQ(ids(waiting), (std::vector<int>{1, 2, 3}));

  K::SetSongOnTop(Owner(), [&](bool r) { ok = r; }, waiting[2]->id);
  Drain();
  EXPECT_TRUE(ok);
  waiting = Requests(K::kRequested);
  EXPECT_EQ(ids(waiting), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(waiting[0]->topFlag, "1");

  K::SetToSung(Owner(), [&](bool r) { ok = r; }, waiting[0]->id);
  Drain();
  EXPECT_TRUE(ok);
  EXPECT_EQ(ids(Requests(K::kRequested)), (std::vector<int>{1, 2}));
  EXPECT_EQ(ids(Requests(K::kSung)), (std::vector<int>{3}));

  // waiting was not fetched again after the song was sung, so it still reads 3, 1, 2 and index 1
  // is song 1.
  K::DeleteSong(Owner(), [&](bool r) { ok = r; }, waiting[1]->id);
  Drain();
  EXPECT_TRUE(ok);
  EXPECT_EQ(ids(Requests(K::kRequested)), (std::vector<int>{2}));
}

// Results start out as the opposite of what is expected: a real singer, a present list, a real
// zone. A null at the end can therefore only have come from the callback.
TEST_F(KtvServices, RefusalsGiveFalseOrNullAndAnEmptyListArrivesAsNull) {
  // Starts empty so that a callback that never ran is told apart from one that gave false.
  std::optional<bool> flag;
  K::DeleteSong(Owner(), [&](bool r) { flag = r; }, 999999);
  bool singerCalled = false;
  SingerContentsPtr singer = std::make_shared<SingerContents>();
  K::SingerContent<SingerContents>(Owner(), [&](auto s) { singerCalled = true, singer = s; }, "NO-SUCH-SINGER");
  bool listCalled = false;
  std::optional<std::vector<MusicClickPtr>> list = std::vector<MusicClickPtr>{};
  K::GetSongList<MusicClick>(Owner(), [&](auto l) { listCalled = true, list = l; }, K::kSung);
  bool zoneCalled = false;
  // Serves as both the input and the place for the result: its target id is what the call looks
  // up, and the callback then overwrites the pointer.
  auto zone = std::make_shared<Data_AssetKind>();
  zone->M_TargetId = "999999";
  C::GetAreaAsset(Owner(), zone, [&](Data_AssetKindPtr k) { zoneCalled = true, zone = k; });
  // One drain serves all four requests; none depends on another's result, so the order of the
  // replies does not matter.
  Drain();
  EXPECT_EQ(flag, std::optional<bool>(false));
  EXPECT_TRUE(singerCalled);
  EXPECT_EQ(singer, nullptr);
  EXPECT_TRUE(log_.Contains("获取失败 Msg:"));
  EXPECT_TRUE(listCalled);
  // Nothing has been sung on this server, and the empty list arrives as no list at all, not as an
  // empty vector. Callers have to test the optional before using it.
  EXPECT_FALSE(list.has_value());
  EXPECT_TRUE(zoneCalled);
  EXPECT_EQ(zone, nullptr);

  // No ids: nothing is sent.
  transport_.sent.clear();
  // The callback itself fails the test, since with no ids the operation neither sends nor answers;
  // the log line is the one sign of it. The check on sent needs no drain because Send records at
  // once.
  K::RequestMusic(Owner(), [&](bool) { ADD_FAILURE(); }, {});
  K::AddLikeList(Owner(), [&](bool) { ADD_FAILURE(); }, {});
  EXPECT_TRUE(transport_.sent.empty());
  EXPECT_TRUE(log_.Contains("未传点歌id"));
  EXPECT_TRUE(log_.Contains("未有添加喜欢的歌曲数据!"));
}

// Two outcomes for the same bad reply: operations that hand over data stay silent, while one that
// answers with a bool reports false. A caller waiting for a list hears nothing in this case.
TEST_F(KtvServices, AReplyThatDoesNotDecodeReachesNoListAndGivesAFalseFlag) {
  // The reply still arrives, but its body cannot be decoded; the test with fault "500" covers
  // failure one step earlier.
  Fault("/api/*", "malformed");
  int called = 0;
  std::optional<bool> flag;
  K::GetSongList<MusicClick>(Owner(), [&](auto) { ++called; }, 0);
  K::GetLikeList<LikeMusic>(Owner(), [&](auto) { ++called; });
  K::SingerContent<SingerContents>(Owner(), [&](auto) { ++called; }, "SG001");
  C::GetKtvContent(Owner(), "1", [&](auto) { ++called; });
  C::GetAssetList(Owner(), "{}", [&](auto) { ++called; });
  C::GetFreeList(Owner(), "29", [&](auto) { ++called; });
  K::SetSongOnTop(Owner(), [&](bool r) { flag = r; }, 1);
  Drain();
  EXPECT_EQ(called, 0);
  EXPECT_EQ(flag, std::optional<bool>(false));
  EXPECT_TRUE(log_.Contains("not decoded"));
}

TEST_F(KtvServices, CodesAndIdsInAPathStayOneSegment) {
  // A code from a reply must not reach another path of the server or add a query.
  const std::string odd = "../member/x?y=1#z";
  // The slashes, question mark, equals sign and hash are percent-encoded, while dots, letters and
  // digits stay as they are. With its slash encoded, the leading ".." is part of one longer
  // segment and no longer climbs to a parent path.
  const std::string escaped = "..%2Fmember%2Fx%3Fy%3D1%23z";
  K::SingerContent<SingerContents>(Owner(), [](auto) {}, odd);
  K::AddSingerAllSong(Owner(), [](bool) {}, odd);
  K::AddSingerPlayNum(Owner(), [](bool) {}, odd);
  // Takes no callback, so the recorded URL is the one thing to check here.
  K::HomePageViewContent(Owner(), odd);
  C::GetKtvContent(Owner(), odd, [](auto) {});
  Drain();
  const std::string head = ProjectConfig::ServiceHead();
  // Listed in the order of the calls above, because the loop pairs them with sent by index; a call
  // added or moved there needs the same change here.
  const std::vector<std::string> paths = {K::URL_singerContent, K::URL_AddSingerAllSong, K::URL_singerPLays, K::URL_ActiveNum,
                                          C::URL_GetPortableMusicInfo};
  ASSERT_EQ(transport_.sent.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(transport_.sent[i].url, head + paths[i] + escaped) << paths[i];
}

// Stricter than an undecodable reply: on an HTTP 500 even the bool operations stay silent instead
// of giving false. All six calls share one counter, so a single stray callback fails the test.
TEST_F(KtvServices, ARequestThatFailsAtTheTransportCallsNothing) {
  Fault("/api/*", "500");
  int called = 0;
  K::GetSongCount<MusicCount>(Owner(), [&](auto) { ++called; });
  K::SetSongOnTop(Owner(), [&](bool) { ++called; }, 1);
  K::RequestMusic(Owner(), [&](bool) { ++called; }, {1});
  K::DelWatchRecord(Owner(), [&](bool) { ++called; }, 1);
  C::GetNewList(Owner(), "29", [&](auto) { ++called; });
  C::GetKtvContent(Owner(), "1", [&](auto) { ++called; });
  Drain();
  EXPECT_EQ(called, 0);
}

// The event depends on the list having songs, not on the reply arriving: three songs raise the
// count to 1, and the empty list from category 999999 leaves it there.
TEST_F(KtvServices, ASongListWithSongsAnnouncesOverAndAnEmptyOneDoesNot) {
  EventBus bus;
  int overs = 0;
  MsgKey::Listen(bus, MsgKey::over, this, [&] { ++overs; });
  // Optional, so that a callback that never ran is not mistaken for an empty list.
  std::optional<size_t> size;
  // The bus is a trailing argument the other tests leave out; the announcement is observed through
  // the one passed here.
  C::GetAssetList(Owner(), R"({"condition":{"categoryId":"29"},"pageNo":1,"pageSize":3})", [&](auto l) { size = l.size(); }, &bus);
  Drain();
  EXPECT_EQ(size, std::optional<size_t>(3));
  EXPECT_EQ(overs, 1);
  C::GetAssetList(Owner(), R"({"condition":{"categoryId":"999999"},"pageNo":1,"pageSize":3})", [&](auto l) { size = l.size(); }, &bus);
  Drain();
  // The move from 3 to 0 proves the second callback ran. Here an empty result arrives as an empty
  // vector, unlike the null that GetSongList gives.
  EXPECT_EQ(size, std::optional<size_t>(0));
  EXPECT_EQ(overs, 1);
}

}  // namespace
}  // namespace mirel
