#pragma once
// Where the product finds the host: the current activity, how to make the host SDK object and the
// glasses' USB object, and who receives the host's messages ("Login", "PlayVideo"). A host (the
// desktop host here) installs itself; until then there is no activity and messages have no
// receiver (each is logged and dropped). Main thread only.
//
//   HostRuntime::Install(&activity, sdkFactory, usbFactory);
//   HostRuntime::SetMessageReceiver([&](auto& name, auto& arg) { bridge.OnHostMessage(name, arg); });
//   HostRuntime::SendMessage("Login", R"({"user":"13800138000"})");   // what a host does

#include <functional>
#include <memory>
#include <string>

namespace mirel {

class GlassSDK;
class GlassUtils;
class HostActivity;

using GlassSDKFactory = std::function<std::shared_ptr<GlassSDK>()>;
using GlassUtilsFactory = std::function<std::unique_ptr<GlassUtils>(HostActivity&)>;
using HostMessageReceiver = std::function<void(const std::string& name, const std::string& argument)>;

class HostRuntime {
 public:
  // Installs a host; null or empty members mean "none". Replaces what was installed.
  static void Install(HostActivity* activity, GlassSDKFactory sdk, GlassUtilsFactory usb);
  // Forgets the host (its objects are going away).
  static void Uninstall();

  // The current activity, or null when there is no host.
  static HostActivity* CurrentActivity();
  // A new host SDK object, or null when there is no host SDK.
  static std::shared_ptr<GlassSDK> NewGlassSDK();
  // A new glasses USB object for the activity, or null when the host has none.
  static std::unique_ptr<GlassUtils> NewGlassUtils(HostActivity& activity);

  // The receiver of the host's messages (the bridge object); an empty function removes it.
  static void SetMessageReceiver(HostMessageReceiver receiver);
  // Delivers one message to the receiver; false (logged) when there is none.
  static bool SendMessage(const std::string& name, const std::string& argument);
};

}  // namespace mirel
