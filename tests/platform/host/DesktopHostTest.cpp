// The desktop host: "Login" after "InitFinish", messages from gesture-script lines, the head
// rotation, the glasses window and vibration handlers, and the installation in HostRuntime.

#include "platform/host/DesktopHost.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "platform/host/GlassSDK.h"
#include "platform/host/GlassUtils.h"
#include "platform/host/HostRuntime.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

class DesktopHostTest : public ::testing::Test {
 protected:
  // The receiver is set on HostRuntime, not on a host object, so it is in place before a test
  // builds its host and collects messages in the order they arrive.
  DesktopHostTest() {
    HostRuntime::SetMessageReceiver([this](const std::string& name, const std::string& arg) {
      // Name and argument are joined by a space, so a message with an empty argument is recorded
      // with a trailing space, as in "Other ".
      received.push_back(name + " " + arg);
    });
  }
  // The receiver captures this fixture, so it has to be cleared before the fixture goes away.
  ~DesktopHostTest() override { HostRuntime::SetMessageReceiver({}); }

  // The data folder is the temporary one, so files written by the host stay out of the user's real
  // folder.
  DesktopHostSettings Settings(HostAutoLogin login = HostAutoLogin::OnInitFinish) {
    DesktopHostSettings s;
    s.user = "13800138000";
    s.autoLogin = login;
    s.dataFolder = folder.Path();
    return s;
  }

  TempFolder folder;
  CurlTransport transport;
  std::vector<std::string> received;
};

TEST_F(DesktopHostTest, LoginFollowsInitFinishInTheNextFrame) {
  // Declared before the host so that it is destroyed after it; the host stays attached to a living
  // engine.
  Engine engine;
  DesktopHost host(Settings(), transport);
  host.AttachToEngine(engine);
  ASSERT_EQ(HostRuntime::CurrentActivity(), &host.Activity());
  engine.Step(1.0f / 60);
  EXPECT_TRUE(received.empty()) << "no login before the portal reports InitFinish";
  // Goes through HostRuntime and not the host object, to cover the installed activity as well.
  HostRuntime::CurrentActivity()->hostCallback("InitFinish", R"({"name":"user","value":""})");
  EXPECT_TRUE(received.empty()) << "the host answers later, not inside the call";
  engine.Step(1.0f / 60);
  EXPECT_EQ(received, std::vector<std::string>{R"(Login {"user":"13800138000"})"});
  ASSERT_EQ(host.Activity().Notifications().size(), 1u);
  EXPECT_EQ(host.Activity().Notifications()[0].name, "InitFinish");
}

TEST_F(DesktopHostTest, NoLoginWhenAutoLoginIsOffOrNoUserIsConfigured) {
  DesktopHostSettings noUser = Settings();
  noUser.user.clear();
  for (const DesktopHostSettings& s : {Settings(HostAutoLogin::Never), noUser}) {
    DesktopHost host(s, transport);
    host.Activity().hostCallback("InitFinish", "{}");
    // No engine is attached, so the test pumps by hand. Messages wait for a pump, and without this
    // call the empty list would prove nothing.
    host.Activity().Pump();
    EXPECT_TRUE(received.empty());
  }
}

TEST_F(DesktopHostTest, ScriptLinesBecomeHostMessages) {
  struct Case {
    const char* message;
    std::vector<std::string> args;
    const char* delivered;  // nullptr: the line is refused
  };
  // A Login without arguments takes the configured user, a plain argument is wrapped as the user,
  // and one that is already a JSON object passes through unchanged, so the number 123 gains no
  // quotes.
  const Case cases[] = {
      {"Login", {}, R"(Login {"user":"13800138000"})"},
      {"Login", {"13900139000"}, R"(Login {"user":"13900139000"})"},
      {"Login", {R"({"user":123})"}, R"(Login {"user":123})"},
      {"Login", {"a", "b"}, nullptr},
      {"PlayVideo", {"http://127.0.0.1:9991/files/clips/a.mp4"}, "PlayVideo http://127.0.0.1:9991/files/clips/a.mp4"},
      {"PlayVideo", {}, nullptr},
      {"Other", {}, "Other "},
  };
  DesktopHost host(Settings(), transport);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    received.clear();
    // Created anew for each case, so the error count below belongs to one line only.
    LogCapture log;
    EXPECT_EQ(host.OnScriptHost(c.message, c.args), c.delivered != nullptr);
    host.Activity().Pump();
    if (c.delivered) EXPECT_EQ(received, std::vector<std::string>{c.delivered});
    else {
      EXPECT_TRUE(received.empty());
      EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
  }
}

TEST_F(DesktopHostTest, RotationVectorFollowsScriptsAndTurns) {
  DesktopHost host(Settings(), transport);
  HostActivity& activity = host.Activity();
  EXPECT_EQ(activity.getRotationVector(), (std::array<float, 4>{0, 0, 0, 1}));
  // The four numbers are x, y, z and w. A length of 2 is scaled to 1, which gives the identity
  // again.
  EXPECT_TRUE(host.OnScriptHost("Rotation", {"0", "0", "0", "2"}));
  EXPECT_EQ(activity.getRotationVector(), (std::array<float, 4>{0, 0, 0, 1})) << "normalised";
  // Refused are a zero quaternion, which has no direction to normalise, a part that is not a
  // number, and too few parts. The turn below starts from the identity, so it also shows that
  // these lines changed nothing.
  for (auto bad : std::vector<std::vector<std::string>>{{"0", "0", "0", "0"}, {"1", "2", "x", "3"}, {"1"}}) {
    EXPECT_FALSE(host.OnScriptHost("Rotation", bad));
  }
  EXPECT_TRUE(host.OnScriptHost("Turn", {"90", "0"}));
  auto q = *activity.getRotationVector();
  EXPECT_NEAR(q[2], 0.70710677f, 1e-5f);  // a quarter turn about the vertical (z)
  EXPECT_NEAR(q[3], 0.70710677f, 1e-5f);
  // Turns add up: the yaw stays at 90 degrees while the pitch is limited to 89. A quaternion holds
  // half angles, so w is cos 45 times cos 44.5 degrees, about 0.504.
  EXPECT_TRUE(host.OnScriptHost("Turn", {"0", "500"}));
  q = *activity.getRotationVector();
  const float pitchCos = std::cos(89.0f * 3.14159265f / 360.0f);  // pitch stops short of straight up
  EXPECT_NEAR(q[3], 0.70710677f * pitchCos, 1e-4f);
}

TEST_F(DesktopHostTest, HeadKeysTurnTheHeadWhileHeld) {
  Engine engine;
  DesktopHost host(Settings(), transport);
  host.AttachToEngine(engine);
  engine.GetInput().Push(InputEvent::KeyDown("J"));
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);  // 60 degrees per second for half a second
  engine.GetInput().Push(InputEvent::KeyUp("J"));
  // This step must add no turn, since the key is up. One more frame would give 31 degrees instead
  // of 30.
  engine.Step(1.0f / 60);
  const auto q = *host.Activity().getRotationVector();
  // A turn of 30 degrees gives z = sin 15 degrees, about 0.2588.
  EXPECT_NEAR(q[2], std::sin(30.0f * 3.14159265f / 360.0f), 1e-5f);
}

TEST_F(DesktopHostTest, GlassesWindowAndVibrationGoToTheWindowHandlers) {
  DesktopHost host(Settings(), transport);
  int shown = 0, shaken = 0;
  host.Activity().activeGlass();  // no window yet: counted, not an error
  host.Activity().SetGlassesWindowHandler([&] { ++shown; });
  host.Activity().SetVibrationHandler([&] { ++shaken; });
  host.Activity().activeGlass();
  host.Activity().createVibration();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(shaken, 1);
  // Counts both calls, including the one made before a handler was set, while the handler itself
  // ran once.
  EXPECT_EQ(host.Activity().GlassesActivations(), 2);
}

TEST_F(DesktopHostTest, InstallsItsObjectsForItsLifetime) {
  {
    // The inner scope ends the host's life before the checks at the end, where HostRuntime must no
    // longer hand out its activity or create an SDK.
    DesktopHost host(Settings(), transport);
    ASSERT_NE(HostRuntime::CurrentActivity(), nullptr);
    auto sdk = HostRuntime::NewGlassSDK();
    EXPECT_NE(sdk, nullptr);
    // The host keeps hold of the SDK created through HostRuntime, so its owner can reach the same
    // object.
    EXPECT_EQ(host.LastSDK(), sdk);
    auto usb = HostRuntime::NewGlassUtils(host.Activity());
    ASSERT_NE(usb, nullptr);
    EXPECT_TRUE(usb->initUSBDevices());
    EXPECT_TRUE(usb->registerUsbReceiver());
    EXPECT_EQ(host.UsageEventsFile(), folder.Path() / "usage-events.jsonl");
  }
  EXPECT_EQ(HostRuntime::CurrentActivity(), nullptr);
  EXPECT_EQ(HostRuntime::NewGlassSDK(), nullptr);
}

}  // namespace
}  // namespace mirel
