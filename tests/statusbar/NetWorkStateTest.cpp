// The network watch and its toast: offline shows "网络连接信号异常!" within a second, the toast
// hides itself after 3 s and comes back while the device stays offline; back online it does not
// return. And the desktop's reachability: a server that stops answering turns the flag off
// within two seconds, and on again when it is back.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/device/DesktopDevice.h"
#include "platform/device/ServerProbe.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "statusbar/MessageToast.h"
#include "statusbar/NetWorkState.h"
#include "support/StepUntil.h"

namespace mirel {
namespace {

class FakeDevice final : public DeviceFacts {
 public:
  bool online = true;
  int asked = 0;
  int DisplayCount() const override { return 2; }
  NetworkReachability InternetReachability() override {
    ++asked;
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  }
  void SetScreenSleep(ScreenSleep) override {}
  bool OpenUrl(std::string_view) override { return false; }
  void Quit() override {}
  bool QuitRequested() const override { return false; }
};

struct Watch {
  Engine engine;
  FakeDevice device;
  MessageToast* toast = nullptr;
  Node* panel = nullptr;

  Watch() {
    Node& root = engine.GetScene().Root(Canvas::Glasses);
    Node* toastRoot = Node::Create("Toast", &root);
    panel = Node::Create("Panel", toastRoot);
    panel->SetActive(false);
    auto* text = Node::Create("Message", panel)->AddComponent<Text>();
    toast = toastRoot->AddComponent<MessageToast>();
    toast->panel = NodeRef(panel);
    toast->Message = Ref<Text>(text);
    Node* n = Node::Create("NetWorkState", &root);
    n->SetActive(false);
    auto* watch = n->AddComponent<NetWorkState>();
    watch->device = &device;
    watch->toast = Ref<MessageToast>(toast);
    n->SetActive(true);
  }
  // Steps `seconds` of frame time; returns the times (since the call) at which the toast showed.
  std::vector<double> Run(double seconds) {
    std::vector<double> shown;
    bool was = panel->ActiveSelf();
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 1; i <= frames; ++i) {
      engine.Step(1.0f / 60);
      if (panel->ActiveSelf() && !was) shown.push_back(i / 60.0);
      was = panel->ActiveSelf();
    }
    return shown;
  }
};

TEST(NetWorkState, OfflineShowsTheNoticeWithinASecondAndAgainAboutEveryFourSeconds) {
  Watch w;
  EXPECT_TRUE(w.Run(2).empty()) << "online: no notice";
  w.device.online = false;
  auto shown = w.Run(9.5);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_LE(shown[0], 1.01);
  EXPECT_EQ(w.toast->ShownText(), NetWorkState::kOfflineText);
  // Shown 3 s, hidden, shown again at the next one-second check.
  EXPECT_NEAR(shown[1] - shown[0], 4.0, 0.05);
  EXPECT_NEAR(shown[2] - shown[1], 4.0, 0.05);
}

TEST(NetWorkState, BackOnlineTheNoticeEndsAfterItsThreeSecondsAndDoesNotReturn) {
  Watch w;
  w.device.online = false;
  ASSERT_EQ(w.Run(1.1).size(), 1u);
  w.device.online = true;
  w.Run(1.0);
  EXPECT_TRUE(w.panel->ActiveSelf()) << "the toast keeps its three seconds";
  EXPECT_TRUE(w.Run(6).empty());
  EXPECT_FALSE(w.panel->ActiveSelf());
  EXPECT_EQ(w.toast->ShownText(), "") << "hidden, its text is cleared";
  EXPECT_GE(w.device.asked, 7) << "asked once a second";
}

// A listening socket on a loopback port, closed and opened again on the same port.
class Listener {
 public:
  Listener() { Open(0); }
  ~Listener() { Close(); }
  void Open(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(fd_, 16), 0);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

TEST(ServerProbe, AServerThatGoesAwayIsUnreachableWithinTwoSecondsAndReachableWhenBack) {
  Listener server;
  DesktopDevice device;
  device.SetProbeTarget("127.0.0.1", server.Port());
  auto reachable = [&] { return device.InternetReachability() != NetworkReachability::NotReachable; };
  EXPECT_TRUE(reachable());
  server.Close();
  const auto stopped = std::chrono::steady_clock::now();
  ASSERT_TRUE(StepUntil([] {}, [&] { return !reachable(); }, 5));
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(2500));
  server.Open(server.Port());
  ASSERT_TRUE(StepUntil([] {}, reachable, 5)) << "reachable again once the server is back";
}

TEST(ServerProbe, AClosedPortIsUnreachable) {
  Listener free;
  const uint16_t closedPort = free.Port();
  free.Close();
  EXPECT_FALSE(ServerProbe::Connects("127.0.0.1", closedPort, std::chrono::milliseconds(300)));
}

}  // namespace
}  // namespace mirel
