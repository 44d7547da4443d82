// The host bridge with a fake host: the login message, the playable-address hand-off from a host
// thread to the main thread, the usage event and request records, and the time texts.

#include "core/SDKManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "core/GameManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/host/GlassSDK.h"
#include "platform/host/HostActivity.h"
#include "platform/host/HostRuntime.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/time/WallClock.h"

namespace mirel {
namespace {

// Records what the bridge reports to the host as the name, a blank and the JSON text, and gives
// default answers to the other calls. A report without data therefore ends in a blank, as "Return
// " does.
class FakeActivity final : public HostActivity {
 public:
  HostCallResult activeGlass() override { return {}; }
  HostCallResult createVibration() override { return {}; }
  std::optional<std::array<float, 4>> getRotationVector() override { return std::nullopt; }
  HostCallResult hostCallback(const std::string& name, const std::string& json) override {
    calls.push_back(name + " " + json);
    return {};
  }
  HostPackageManager* getPackageManager() override { return nullptr; }
  HostCallResult startActivity(const LaunchIntent&) override { return {}; }
  std::vector<std::string> calls;
};

// Keeps the listeners so that the test answers them, from a thread of its own when it likes.
class FakeSDK final : public GlassSDK {
 public:
  HostCallResult init(HostActivity&, const std::string& json, std::shared_ptr<HostSDKCallback> cb) override {
    inits.push_back(json);
    // Answers within the call, so the login tests need neither a thread nor a frame to see the SDK
    // initialised.
    cb->onResult(0, "ok");
    return {};
  }
  HostCallResult getVideoURL(const std::string& json, std::shared_ptr<HostResultCallback> cb) override {
    // Refuses before anything is stored, so requests and video stay the same length and an index
    // means the same request in both.
    if (!fail.empty()) return HostCallResult::Failed(fail);
    requests.push_back(json);
    video.push_back(std::move(cb));
    return {};
  }
  // The listener is not kept or called, so the usage tests run against a host that accepts events
  // but does not confirm them.
  HostCallResult dataCollection(const std::string& json, std::shared_ptr<HostResultCallback>) override {
    events.push_back(json);
    return {};
  }
  // Answers request `i` on another thread, as a host does, and waits for that thread.
  void AnswerFromHostThread(size_t i, bool ok, const std::string& data) {
    // The join returns after onResult has, so whatever the listener does on that thread, such as
    // resolving the redirect, is finished and visible to the test. A refusal carries the text "no
    // such video", which the log checks look for.
    std::thread([&, i, ok, data] { video[i]->onResult(ok, ok ? "success" : "no such video", data); }).join();
  }
  std::string fail;
  std::vector<std::string> inits, requests, events;
  std::vector<std::shared_ptr<HostResultCallback>> video;
};

// Installs the fake host and a loopback server with three kinds of answer: a redirect, a success
// without a Location header and an HTTP error. The host runtime and UserId are shared by the whole
// process, so both are reset at the end. The bridges are locals of the tests and are gone by then.
class SDKManagerTest : public ::testing::Test {
 protected:
  SDKManagerTest() {
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.status = 302;
      // Nothing has to serve this address: the bridge is expected to pass on the header's text as
      // it is.
      res.set_header("Location", "http://127.0.0.1/files/clips/film_001_01.mp4");
    });
    server_.Get("/plain", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The listener thread may not be running yet; a request or a stop() sent before it is could be
    // lost.
    StepUntil([] {}, [&] { return server_.is_running(); });
    // The function captures this and the runtime holds the activity's address, so the destructor
    // has to uninstall the host before the members go.
    HostRuntime::Install(&activity_, [this] { return sdk_; }, {});
    SDKManager::UserId.clear();
  }
  ~SDKManagerTest() override {
    HostRuntime::Uninstall();
    SDKManager::UserId.clear();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  FakeActivity activity_;
  std::shared_ptr<FakeSDK> sdk_ = std::make_shared<FakeSDK>();
  CurlTransport transport_;
  // The fixed date and time the bridge's texts read.
  ManualWallClock clock_{std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000400))};
  // Replaces the real clock for the life of the fixture. Declared after clock_ and so destroyed
  // before it, which keeps the installed clock from outliving its object.
  WallClock::Scoped fixedClock_{clock_};
  TaskOwnerPtr owner_ = std::make_shared<TaskOwner>();
};

TEST_F(SDKManagerTest, StartReportsInitFinishWithTheCurrentUser) {
  SDKManager bridge(transport_);
  SDKManager::UserId = "13800138000";
  bridge.Start();
  ASSERT_EQ(activity_.calls.size(), 1u);
  EXPECT_EQ(activity_.calls[0], R"(InitFinish {"name":"user","value":"13800138000"})");
}

TEST_F(SDKManagerTest, LoginMessageTakesTheUserAsTextRunsTheServerLoginAndInitialisesTheSDK) {
  struct Case {
    const char* message;
    const char* user;  // nullptr: the message is refused
  };
  // A numeric user is taken as its digits, so 123 becomes "123". An empty, null or absent user is
  // refused, as is text that is not JSON.
  const Case cases[] = {
      {R"({"user":"13800138000"})", "13800138000"},
      {R"({"user":123})", "123"},
      {R"({"user":""})", nullptr},
      {R"({"user":null})", nullptr},
      {R"({"name":"13800138000"})", nullptr},
      {R"(not json)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A refused message has to leave this earlier user in place rather than clear it.
    SDKManager::UserId = "before";
    sdk_->inits.clear();
    std::vector<std::string> logins;
    int closed = 0;
    SDKManagerHooks hooks;
    hooks.closeLoginPrompt = [&] { ++closed; };
    hooks.serverLogin = [&](const TaskOwnerPtr&, const std::string& phone, auto) { logins.push_back(phone); };
    // Made anew in each round because the hooks refer to that round's counters. The previous
    // bridge is already destroyed, so this one becomes the active instance and receives the
    // message.
    SDKManager bridge(transport_, hooks);
    HostRuntime::SendMessage("Login", c.message);
    if (c.user) {
      EXPECT_EQ(SDKManager::UserId, c.user);
      EXPECT_EQ(logins, std::vector<std::string>{c.user});
      EXPECT_EQ(closed, 1);
      // The SDK gets the user as a JSON string even where the message held a number.
      EXPECT_EQ(sdk_->inits, (std::vector<std::string>{nlohmann::json{{"user", c.user}}.dump()}));
    } else {
      EXPECT_EQ(SDKManager::UserId, "before");
      EXPECT_TRUE(logins.empty());
      EXPECT_EQ(closed, 0);
      EXPECT_TRUE(sdk_->inits.empty());
    }
  }
}

TEST_F(SDKManagerTest, TheLoginLineAndTheUsageRecordsLogOnlyTheLastFourDigitsOfTheUser) {
  LogCapture log;
  SDKManagerHooks hooks;
  hooks.serverLogin = [](const TaskOwnerPtr&, const std::string&, auto) {};
  SDKManager bridge(transport_, hooks);
  HostRuntime::SendMessage("Login", R"({"user":"13912345678"})");
  ASSERT_EQ(SDKManager::UserId, "13912345678");
  bridge.OnHomeItemClick("ARFilm");
  // Of the eleven digits the first seven turn into stars and 5678 stays.
  EXPECT_TRUE(log.Contains(LogLevel::Info, R"(Login {"user":"*******5678"})"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, R"("createBy":"*******5678")"));
  // Looks through the whole capture, so a line other than the two above cannot give the number
  // away either.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("13912345678"), std::string::npos) << line.text;
  ASSERT_EQ(sdk_->events.size(), 1u);
  EXPECT_NE(sdk_->events[0].find(R"("createBy":"13912345678")"), std::string::npos) << "the host gets the record whole";
}

TEST_F(SDKManagerTest, LoginOutcomeGoesToTheCentralObject) {
  SDKManagerHooks bridgeHooks;
  bridgeHooks.serverLogin = [](const TaskOwnerPtr&, const std::string&, std::function<void(const LoginResult&)> done) {
    // Reports the failure at once, so its outcome is handled before Login returns.
    done(LoginResult{false, "用户不存在", {}});
  };
  SDKManager bridge(transport_, bridgeHooks);
  {
    LogCapture log;  // without a central object the outcome is logged, not lost silently
    bridge.Login(R"({"user":"13800138000"})");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no GameManager"));
  }
  TempFolder folder;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::Open(folder.Path() / "p.db").store;
  ASSERT_TRUE(prefs);
  // Declared before the manager because its hooks refer to these variables and must not outlive
  // them.
  int shown = 0;
  std::string error;
  auto hooks = std::make_unique<GameManagerFunctionHooks>();
  hooks->showLoginPanel = [&] { ++shown; };
  hooks->setLoginError = [&](const std::string& info) { error = info; };
  GameManager game(*prefs, std::move(hooks));
  // The bridge is older than the manager, so it has to look the manager up when the outcome
  // arrives. A failed login then shows the login panel with the server's text as its error.
  bridge.Login(R"({"user":"13800138000"})");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(error, "用户不存在");
}

TEST_F(SDKManagerTest, AnswerFromAHostThreadReachesTheCallbackOnTheMainThreadInALaterFrame) {
  Engine engine;  // made first: the bridge removes its hook from it when it goes
  SDKManager bridge(transport_);
  // Makes Step deliver queued answers; tests that do not attach the bridge call Pump themselves.
  bridge.AttachToEngine(engine);
  std::vector<std::optional<std::string>> got;
  std::thread::id where;
  bridge.GetVideoUrl(owner_, "clips/film_001_01.mp4", 0, "Film", VideoKind::Single, [&](const std::optional<std::string>& a) {
    got.push_back(a);
    where = std::this_thread::get_id();
  });
  ASSERT_EQ(sdk_->video.size(), 1u);
  sdk_->AnswerFromHostThread(0, true, Url("/redirect"));
  // The host's thread has finished by now, so an empty list means that the answer was queued and
  // not delivered from that thread.
  EXPECT_TRUE(got.empty()) << "the answer must wait for the frame";
  engine.Step(1.0f / 60);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "http://127.0.0.1/files/clips/film_001_01.mp4");
  // The callback ran on the thread that stepped the engine, not on the one that answered.
  EXPECT_EQ(where, std::this_thread::get_id());
  // A delivered answer uses up the waiting callback.
  EXPECT_FALSE(bridge.HasVideoUrlResultEvent());
}

TEST_F(SDKManagerTest, ResolutionOfTheRedirectAddress) {
  struct Case {
    const char* path;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"/redirect", "http://127.0.0.1/files/clips/film_001_01.mp4"},
      {"/plain", std::nullopt},  // 200 without "Location": an absent address
      {"/missing", ""},          // an HTTP error: ""
  };
  SDKManager bridge(transport_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The optional keeps two outcomes apart: nullopt for a success that names no address, "" for a
    // request that failed.
    EXPECT_EQ(bridge.GetVideoPlayUrl(Url(c.path)), c.address);
  }
  LogCapture log;
  // No listener is expected on port 1, so the connection itself fails. The result is "" as for an
  // HTTP error, and the failure is logged.
  EXPECT_EQ(bridge.GetVideoPlayUrl("http://127.0.0.1:1/none"), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, " 重定位视频播放地址出错:"));
}

// The bridge holds one waiting callback and does not match answers to requests. The second call
// replaces the first callback, so the answer to request 0 goes to the second one, and the answer
// to request 1 then finds nothing waiting.
TEST_F(SDKManagerTest, SecondRequestReplacesTheFirstAndTakesWhicheverAnswerComesFirst) {
  SDKManager bridge(transport_);
  int first = 0;
  std::vector<std::optional<std::string>> second;
  bridge.GetVideoUrl(owner_, "a", 0, "A", VideoKind::Episode, [&](const auto&) { ++first; });
  bridge.GetVideoUrl(owner_, "b", 1, "B", VideoKind::Episode, [&](const auto& a) { second.push_back(a); });
  sdk_->AnswerFromHostThread(0, true, Url("/redirect"));
  bridge.Pump();
  sdk_->AnswerFromHostThread(1, true, Url("/plain"));
  bridge.Pump();
  EXPECT_EQ(first, 0);
  ASSERT_EQ(second.size(), 1u);
  // This is the address behind "/redirect", which proves that the first answer was taken; "/plain"
  // would have given nullopt.
  EXPECT_EQ(second[0], "http://127.0.0.1/files/clips/film_001_01.mp4");
}

TEST_F(SDKManagerTest, AnswerAfterAPopOrAfterAFailureCallsNothing) {
  SDKManager bridge(transport_);
  int calls = 0;
  bridge.GetVideoUrl(owner_, "a", 0, "A", VideoKind::Single, [&](const auto&) { ++calls; });
  bridge.ClearVideoUrlResultEvent();  // the panel stack popped a page
  sdk_->AnswerFromHostThread(0, true, Url("/redirect"));
  bridge.Pump();
  EXPECT_EQ(calls, 0);

  LogCapture log;
  bridge.GetVideoUrl(owner_, "b", 0, "B", VideoKind::Single, [&](const auto&) { ++calls; });
  // Index 1, because the fake also kept the request whose callback was cleared above.
  sdk_->AnswerFromHostThread(1, false, "");
  bridge.Pump();
  EXPECT_EQ(calls, 0);
  // A refusal removes the waiting callback without running it, so the caller learns of it through
  // the log alone.
  EXPECT_FALSE(bridge.HasVideoUrlResultEvent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "获取视频url失败 message:no such video"));
}

// Sends the same request four times and changes what happens before the answer: the owner is
// destroyed, the owner is disabled, the request is cancelled, or nothing. The last round is the
// control that shows the answer would otherwise be delivered.
TEST_F(SDKManagerTest, AnswerForAnOwnerGoneOrHiddenOrACancelledRequestCallsNothing) {
  SDKManager bridge(transport_);
  enum class Then { Destroy, Disable, Cancel, Nothing };
  int index = 0;
  for (Then then : {Then::Destroy, Then::Disable, Then::Cancel, Then::Nothing}) {
    SCOPED_TRACE(static_cast<int>(then));
    TaskOwnerPtr page = std::make_shared<TaskOwner>();
    int calls = 0;
    ReplyHandle handle;
    bridge.GetVideoUrl(page, "a", 0, "A", VideoKind::Single, [&](const auto&) { ++calls; }, &handle);
    EXPECT_TRUE(handle.Pending());
    // Drops the test's reference to the owner. The callback stays silent only if the waiting
    // request does not keep the owner alive by itself.
    if (then == Then::Destroy) page.reset();
    if (then == Then::Disable) page->Disable();
    if (then == Then::Cancel) {
      handle.Cancel();
      EXPECT_FALSE(bridge.HasVideoUrlResultEvent()) << "cancelling drops the pending callback";
    }
    // The fake's list grows over the four rounds, so the index moves on with them.
    sdk_->AnswerFromHostThread(index++, true, Url("/redirect"));  // resolved and queued before it returns
    bridge.Pump();
    EXPECT_EQ(calls, then == Then::Nothing ? 1 : 0);
    // The request is over in every round, delivered or not.
    EXPECT_FALSE(handle.Pending());
  }
}

TEST_F(SDKManagerTest, AnswerForABridgeThatIsGoneIsDropped) {
  std::shared_ptr<HostResultCallback> listener;
  {
    SDKManager bridge(transport_);
    bridge.GetVideoUrl(owner_, "a", 0, "A", VideoKind::Single, [](const auto&) { FAIL() << "called after the bridge went"; });
    // Keeps the listener alive after the bridge has gone, as a slow host would.
    listener = sdk_->video.at(0);
  }
  listener->onResult(true, "success", Url("/redirect"));  // must not touch the destroyed bridge
  SUCCEED();
}

TEST_F(SDKManagerTest, FailedRequestCallIsLoggedAndNeverAnswered) {
  SDKManager bridge(transport_);
  sdk_->fail = "host SDK not ready";
  LogCapture log;
  const std::string when = bridge.GetVideoUrl(owner_, "a", 0, "A", VideoKind::Single, [](const auto&) {});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "getVideoURL Error:host SDK not ready"));
  // The call returns the time of the request as text, here from the fixed clock, even when the
  // host refuses it.
  EXPECT_EQ(when, TimeText::LocalDateTime(clock_.Now()));
}

TEST_F(SDKManagerTest, PlayableAddressRequestHasItsMembersInOrder) {
  SDKManager bridge(transport_);
  SDKManager::UserId = "13800138000";
  bridge.GetVideoUrl(owner_, "clips/film_002_01.mp4", 2, "第二集", VideoKind::Episode, [](const auto&) {});
  bridge.GetVideoUrl(owner_, "film_001", 0, "Film", VideoKind::Single, [](const auto&) {});
  ASSERT_EQ(sdk_->requests.size(), 2u);
  const std::string key = SDKManager::PrivateKey;
  // Compared as whole text because the order of the members counts. Index 2 becomes serial 3, an
  // episode has videoType "2", and viewingTime is the fixed clock in whole seconds: 1700000000400
  // ms gives 1700000000.
  EXPECT_EQ(sdk_->requests[0],
            R"({"fileName":"clips/film_002_01.mp4","videoName":"第二集","userName":"13800138000","privateKey":")" +
                key + R"(","protocal":"hls","serial":3,"quality":"1","phone":"13800138000","videoType":"2","viewingTime":"1700000000"})");
  // Index 0 gives serial 1, and the single film below has videoType "1".
  EXPECT_NE(sdk_->requests[1].find(R"("serial":1,)"), std::string::npos);
  EXPECT_NE(sdk_->requests[1].find(R"("videoType":"1",)"), std::string::npos);
}

TEST_F(SDKManagerTest, UsageEventsSendTheirRecordsWithMembersInOrder) {
  SDKManager bridge(transport_);
  SDKManager::UserId = "u1";
  // Equals the time in the records because the clock stands still; with a running one the second
  // could change between this line and the events.
  const std::string now = TimeText::LocalDateTime(clock_.Now());
  bridge.OnHomeItemClick("ARFilm");
  bridge.OnFilmItemClick("12");
  bridge.OnPanelEvent("HomePanel", "2024-01-02 03:04:05", "homePanel", UsageAction::In);
  bridge.OnPanelEvent("HomePanel", "2024-01-02 03:04:05", "homePanel", UsageAction::Out);
  bridge.OnFilmPlayEvent("film_001", "2024-01-02 03:04:05", "2");
  // The time comes first here and the film second, the reverse of OnFilmPlayEvent. Both are
  // strings, so swapped arguments would still compile.
  bridge.OnFilmStopEvent("2024-01-02 03:04:05", "film_001", "2", "0.5");
  const std::string head = R"({"dataSources":"1",)";
  // Entering leaves outTime empty, while leaving repeats the given start and puts the current time
  // in outTime. Clicks are given no time, so they start now. Values that do not apply are written
  // as null and not left out.
  const std::vector<std::string> expected = {
      head + R"("eventType":"1","moduleName":"ARFilm","startTime":")" + now +
          R"(","outTime":"","remark":"首页点击事件","createBy":"u1","actionType":"IN","fileName":null,"serial":null,"schedule":null})",
      head + R"("eventType":"1","moduleName":"ARFilm","startTime":")" + now +
          R"(","outTime":"","remark":"ARFilm-12","createBy":"u1","actionType":"IN","fileName":"12","serial":null,"schedule":null})",
      head + R"("eventType":"2","moduleName":"HomePanel","startTime":"2024-01-02 03:04:05","outTime":"","remark":"homePanel","createBy":"u1","actionType":"IN","fileName":null,"serial":null,"schedule":null})",
      head + R"("eventType":"2","moduleName":"HomePanel","startTime":"2024-01-02 03:04:05","outTime":")" + now +
          R"(","remark":"homePanel","createBy":"u1","actionType":"OUT","fileName":null,"serial":null,"schedule":null})",
      head + R"("eventType":"2","moduleName":"FilmPlay","startTime":"2024-01-02 03:04:05","outTime":"","remark":"FilmPlay_film_001","createBy":"u1","actionType":"IN","fileName":"film_001","serial":"2","schedule":null})",
      head + R"("eventType":"2","moduleName":"FilmStop","startTime":"2024-01-02 03:04:05","outTime":")" + now +
          R"(","remark":"FilmStop_film_001","createBy":"u1","actionType":"OUT","fileName":"film_001","serial":"2","schedule":"0.5"})",
  };
  // Comparing the whole lists also checks that the events went out in the order of the calls.
  EXPECT_EQ(sdk_->events, expected);
}

TEST_F(SDKManagerTest, HostMessagesReachTheirOperations) {
  std::vector<std::string> played;
  SDKManagerHooks hooks;
  hooks.playUrl = [&](const std::string& a) { played.push_back(a); };
  SDKManager bridge(transport_, hooks);
  HostRuntime::SendMessage("PlayVideo", "http://127.0.0.1:9991/files/clips/a.mp4");
  bridge.OnReturnClick();
  EXPECT_EQ(played, std::vector<std::string>{"http://127.0.0.1:9991/files/clips/a.mp4"});
  // The played address goes to the hook and is also reported to the host. Return carries no data,
  // so its entry ends in the blank.
  EXPECT_EQ(activity_.calls, (std::vector<std::string>{"PlayVideo http://127.0.0.1:9991/files/clips/a.mp4", "Return "}));
  LogCapture log;
  HostRuntime::SendMessage("Unknown", "x");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown host message \"Unknown\""));
}

// The first bridge owns Instance and the host's messages. A bridge made while it lives is
// inactive, and its Start reports nothing to the host.
TEST_F(SDKManagerTest, SecondCopyStaysInertAndTheFirstKeepsTheMessages) {
  SDKManager first(transport_);
  {
    SDKManager second(transport_);
    EXPECT_FALSE(second.IsActive());
    second.Start();
    EXPECT_TRUE(activity_.calls.empty());
  }
  // Checked after the second copy is destroyed: its destructor must not clear an Instance that it
  // does not own.
  EXPECT_EQ(SDKManager::Instance, &first);
  first.Start();
  EXPECT_EQ(activity_.calls.size(), 1u);
}

TEST_F(SDKManagerTest, BridgeFollowsAReplacedHostAndNeverUsesTheOldOnesObjects) {
  SDKManager bridge(transport_);
  // Makes the bridge use the first host's SDK once, so that a reference kept from it would show as
  // a further event in the old fake after the switch.
  bridge.OnHomeItemClick("A");
  EXPECT_EQ(sdk_->events.size(), 1u);
  FakeActivity other;
  auto otherSdk = std::make_shared<FakeSDK>();
  // Replaces the host while the bridge lives. The function holds its own share of otherSdk, while
  // other is held by address and has to stay alive until the runtime lets go of it.
  HostRuntime::Install(&other, [otherSdk] { return otherSdk; }, {});
  bridge.Start();
  bridge.OnHomeItemClick("B");
  EXPECT_EQ(other.calls.size(), 1u);
  EXPECT_TRUE(activity_.calls.empty());
  EXPECT_EQ(otherSdk->events.size(), 1u);
  EXPECT_EQ(sdk_->events.size(), 1u);
  // Needed before the test ends, because other is a local and is destroyed ahead of the fixture's
  // own Uninstall.
  HostRuntime::Uninstall();
  LogCapture log;
  bridge.OnHomeItemClick("C");  // no host: logged, nothing sent
  EXPECT_TRUE(log.Contains(LogLevel::Error, "dataCollection Error:"));
  EXPECT_EQ(otherSdk->events.size(), 1u);
}

// With 400 ms the value rounds down to 1700000000; 600 ms and 999 ms round up to 1700000001.
// Cutting off the milliseconds would fail the last two.
TEST_F(SDKManagerTest, TimeStampIsRoundedToTheNearestSecond) {
  const std::pair<long long, const char*> cases[] = {
      {1700000000400, "1700000000"}, {1700000000600, "1700000001"}, {1700000000999, "1700000001"}, {0, "0"}};
  for (auto [ms, text] : cases) {
    // GetTimeStamp is static and reads the clock installed by the fixture, so moving that clock is
    // enough and no bridge is needed.
    clock_.Set(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms)));
    EXPECT_EQ(SDKManager::GetTimeStamp(), text) << ms;
  }
}

}  // namespace
}  // namespace mirel
