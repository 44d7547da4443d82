// The shell's host calls through the real host bridge, with a fake host activity and device.
#include "shell/BridgeShellHost.h"

#include <gtest/gtest.h>

#include "core/PortalContext.h"
#include "core/SDKManager.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/HostActivity.h"
#include "platform/host/HostRuntime.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"
#include "ShellStack.h"

namespace mirel::testing {
namespace {

// Stands in for the host's activity: it records the vibrations and callbacks the tests check and
// gives empty answers to the rest.
class FakeActivity final : public HostActivity {
 public:
  HostCallResult activeGlass() override { return {}; }
  HostCallResult createVibration() override {
    // Counted before the outcome is chosen, so a failed vibration counts as well.
    ++vibrations;
    return failVibration ? HostCallResult::Failed("no vibrator") : HostCallResult::Done();
  }
  std::optional<std::array<float, 4>> getRotationVector() override { return std::nullopt; }
  HostCallResult hostCallback(const std::string& name, const std::string& json) override {
    // Name and payload are joined with a bar, so a call with an empty payload reads "Return|".
    calls.push_back(name + "|" + json);
    return {};
  }
  HostPackageManager* getPackageManager() override { return nullptr; }
  HostCallResult startActivity(const LaunchIntent&) override { return {}; }
  int vibrations = 0;
  bool failVibration = false;
  std::vector<std::string> calls;
};

class FakeDevice final : public DeviceFacts {
 public:
  int DisplayCount() const override { return 2; }
  NetworkReachability InternetReachability() override { return {}; }
  void SetScreenSleep(ScreenSleep s) override { sleep = s; }
  bool OpenUrl(std::string_view) override { return false; }
  void Quit() override {}
  bool QuitRequested() const override { return false; }
  ScreenSleep sleep = ScreenSleep::Allowed;
};

class BridgeShellHostTest : public ::testing::Test {
 protected:
  // The runtime gets the address of a member, which is already built when this body runs. The
  // destructor body uninstalls it before the members are destroyed, so the runtime is not left
  // pointing at a dead activity.
  BridgeShellHostTest() { HostRuntime::Install(&activity, {}, {}); }
  ~BridgeShellHostTest() override { HostRuntime::Uninstall(); }

  FakeActivity activity;
  FakeDevice device;
  CurlTransport transport;
  PortalContext portal;  // the bridge the host calls go through
};

TEST_F(BridgeShellHostTest, ReturnAtTheRootVibrationAndScreenSleepReachTheHost) {
  SDKManager bridge(transport);
  portal.host = &bridge;
  BridgeShellHost host(&portal, &device);
  host.OnReturnClick();
  host.createVibration();
  host.KeepScreenOn();
  // With no page open, a return click counts as one at the root and goes to the host with an empty
  // payload.
  EXPECT_EQ(activity.calls, (std::vector<std::string>{"Return|"}));
  EXPECT_EQ(activity.vibrations, 1);
  EXPECT_EQ(device.sleep, ScreenSleep::Prevented);
}

TEST_F(BridgeShellHostTest, APopDropsThePendingPlayableAddress) {
  SDKManager bridge(transport);
  portal.host = &bridge;
  ShellStack s;
  BridgeShellHost host(&portal);
  s.manager->SetHost(&host);
  s.manager->ShowPanel(s.AddPanel("Home"));
  // A second page makes the return click below a pop; at the root it would go to the host instead,
  // as in the test above.
  s.manager->ShowPanel(s.AddPanel("Detail"));
  const TaskOwnerPtr owner = std::make_shared<TaskOwner>();
  bridge.GetVideoUrl(owner, "film_001", 0, "片名", VideoKind::Episode, [](const std::optional<std::string>&) {});
  // Checked first, because the final expectation would also hold if no request had ever been
  // pending.
  ASSERT_TRUE(bridge.HasVideoUrlResultEvent());
  s.manager->OnReturnClick();
  EXPECT_FALSE(bridge.HasVideoUrlResultEvent());
}

TEST_F(BridgeShellHostTest, WithoutABridgeOrDeviceCallsAreLoggedAndSkipped) {
  // Built with neither portal nor device, so each call below has to cope with the missing part it
  // needs.
  BridgeShellHost host;
  LogCapture log;
  host.OnReturnClick();
  host.ClearVideoUrlCallback();
  // No device is there to take the setting; this call and the one before it only have to return
  // without crashing.
  host.KeepScreenOn();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Return\" at the root page not sent"));
  host.createVibration();  // the activity is still found through the host runtime
  EXPECT_EQ(activity.vibrations, 1);
  activity.failVibration = true;
  host.createVibration();
  // The reason the activity gave for its failure has to appear in the log.
  EXPECT_TRUE(log.Contains("no vibrator"));
}

}  // namespace
}  // namespace mirel::testing
