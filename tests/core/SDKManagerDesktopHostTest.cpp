// The bridge with the desktop host, stepped frame by frame: the host's login after "InitFinish",
// play addresses resolved through a loopback play endpoint on the host's worker thread, usage
// events in the JSON-lines file, and script messages.

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "core/SDKManager.h"
#include "platform/host/DesktopHost.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

// Runs the real host, bridge and HTTP client against a loopback server. Host and bridge are locals
// of the tests, so they are gone before the server stops and before the engine and transport they
// refer to are destroyed.
class SDKManagerDesktopHostTest : public ::testing::Test {
 protected:
  SDKManagerDesktopHostTest() {
    // The content server's play endpoint: a known clip redirects to its stream, nothing else does.
    server_.Get("/media/play", [this](const httplib::Request& req, httplib::Response& res) {
      // The parameters arrive decoded, so the name is compared with a plain blank. Serial 2
      // belongs to index 1 in the test, as the request counts from one.
      if (req.get_param_value("fileName") == "clips/a b.mp4" && req.get_param_value("serial") == "2") {
        // No handler serves this path: the tests need the address in the redirect, not the stream.
        res.set_redirect(Base() + "/files/clips/a%20b.mp4", 302);
      } else {
        res.status = 404;
      }
    });
    // The system picks a free port, so test runs side by side do not collide.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the listener, as a request or a stop() sent earlier could miss it.
    StepUntil([] {}, [&] { return server_.is_running(); });
    settings_.user = "13800138000";
    settings_.serverBase = Base();
    settings_.dataFolder = folder_.Path();
    SDKManager::UserId.clear();
    hooks_.serverLogin = [this](const TaskOwnerPtr&, const std::string& phone, auto) { logins_.push_back(phone); };
    hooks_.playUrl = [this](const std::string& address) { played_.push_back(address); };
  }
  ~SDKManagerDesktopHostTest() override {
    SDKManager::UserId.clear();
    server_.stop();
    // Has to follow stop(), which makes the listening call return; joining first would block for
    // good.
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Frame() { engine_.Step(1.0f / 60); }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  TempFolder folder_;
  CurlTransport transport_;
  Engine engine_;
  DesktopHostSettings settings_;
  SDKManagerHooks hooks_;
  TaskOwnerPtr owner_ = std::make_shared<TaskOwner>();
  std::vector<std::string> logins_, played_;
};

TEST_F(SDKManagerDesktopHostTest, HostLogsTheConfiguredUserInOnceThePortalReportsInitFinish) {
  DesktopHost host(settings_, transport_);
  host.AttachToEngine(engine_);
  SDKManager bridge(transport_, hooks_);
  bridge.AttachToEngine(engine_);
  // A frame before Start shows that the host does not log the user in unasked.
  Frame();
  EXPECT_TRUE(logins_.empty());
  LogCapture log;
  bridge.Start();
  EXPECT_TRUE(logins_.empty()) << "the host answers in a later frame";
  Frame();
  EXPECT_EQ(logins_, std::vector<std::string>{"13800138000"});
  EXPECT_EQ(SDKManager::UserId, "13800138000");
  ASSERT_NE(host.LastSDK(), nullptr) << "the login initialises the host SDK";
  // Waits for the host's worker, so that its ready line is in the log before the check.
  host.LastSDK()->Flush();
  EXPECT_TRUE(log.Contains("onResult0 desktop host SDK ready"));
  ASSERT_FALSE(host.Activity().Notifications().empty());
  // The value is empty because Start reported the user before the login of the next frame set it.
  EXPECT_EQ(host.Activity().Notifications()[0].json, R"({"name":"user","value":""})");
}

TEST_F(SDKManagerDesktopHostTest, PlayAddressIsResolvedOnTheHostThreadAndDeliveredInALaterFrame) {
  DesktopHost host(settings_, transport_);
  host.AttachToEngine(engine_);
  SDKManager bridge(transport_, hooks_);
  bridge.AttachToEngine(engine_);
  std::vector<std::optional<std::string>> got;
  bridge.GetVideoUrl(owner_, "clips/a b.mp4", 1, "A", VideoKind::Episode, [&](const auto& a) { got.push_back(a); });
  host.LastSDK()->Flush();  // the host thread has looked up and resolved the address
  // The address is resolved by now, but delivery still has to wait for a frame.
  EXPECT_TRUE(got.empty());
  Frame();
  EXPECT_EQ(got, (std::vector<std::optional<std::string>>{Base() + "/files/clips/a%20b.mp4"}));

  LogCapture log;
  bridge.GetVideoUrl(owner_, "clips/unknown.mp4", 0, "B", VideoKind::Single, [&](const auto& a) { got.push_back(a); });
  host.LastSDK()->Flush();
  Frame();
  EXPECT_EQ(got.size(), 1u) << "a failed lookup calls nothing";
  // The failure also removes the waiting callback, so a later answer cannot run it.
  EXPECT_FALSE(bridge.HasVideoUrlResultEvent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "获取视频url失败 message:"));
}

TEST_F(SDKManagerDesktopHostTest, PortalWithAnotherPrivateKeyIsRefusedByTheHost) {
  DesktopHost host(settings_, transport_);
  SDKManager bridge(transport_, hooks_);
  const std::string kept = SDKManager::PrivateKey;
  SDKManager::PrivateKey = "OTHERK";
  LogCapture log;
  bridge.GetVideoUrl(owner_, "clips/a b.mp4", 1, "A", VideoKind::Episode, [](const auto&) {});
  // Put back ahead of the checks because the key is static and other tests use it. No frame is
  // stepped either: the refusal is logged within the call.
  SDKManager::PrivateKey = kept;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "getVideoURL Error:getVideoURL: the private key is missing or wrong"));
  EXPECT_FALSE(log.Contains("OTHERK"));
}

TEST_F(SDKManagerDesktopHostTest, UsageEventsLandInTheJsonLinesFileInTheOrderSent) {
  DesktopHost host(settings_, transport_);
  SDKManager bridge(transport_, hooks_);
  SDKManager::UserId = "13800138000";
  bridge.OnHomeItemClick("KTV");
  bridge.OnFilmPlayEvent("film_001", "2024-01-02 03:04:05", "1");
  // The worker has to finish its writes before the file is read.
  host.LastSDK()->Flush();
  std::ifstream in(host.UsageEventsFile());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // A click's start time comes from the running clock, so the comparison ends just before it;
  // rfind at position 0 tests for a prefix.
  EXPECT_EQ(lines[0].rfind(R"({"dataSources":"1","eventType":"1","moduleName":"KTV","startTime":")", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], SDKManager::UsageRecord("2", "FilmPlay", "2024-01-02 03:04:05", "FilmPlay_film_001",
                                              UsageAction::In, "film_001", "1", std::nullopt));
}

TEST_F(SDKManagerDesktopHostTest, ScriptMessagesReachTheBridgeInTheNextFrame) {
  DesktopHost host(settings_, transport_);
  // The bridge is not attached here, so it is the host's own step that carries the messages over.
  host.AttachToEngine(engine_);
  SDKManager bridge(transport_, hooks_);
  ScriptHookFn hook = host.ScriptHook();
  hook("Login", {"13900139000"});
  hook("PlayVideo", {Base() + "/files/clips/a%20b.mp4"});
  EXPECT_TRUE(logins_.empty());
  Frame();
  EXPECT_EQ(logins_, std::vector<std::string>{"13900139000"});
  EXPECT_EQ(played_, std::vector<std::string>{Base() + "/files/clips/a%20b.mp4"});
  // The login adds no notification, and no InitFinish comes first because Start was not called.
  ASSERT_EQ(host.Activity().Notifications().size(), 1u);
  EXPECT_EQ(host.Activity().Notifications()[0].name, "PlayVideo");
}

}  // namespace
}  // namespace mirel
