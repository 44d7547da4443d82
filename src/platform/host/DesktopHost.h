#pragma once
// The desktop host: stands in for the phone's host app so that the whole bridge works on this
// machine. It owns the host activity (DesktopActivity), makes the host SDK (DesktopGlassSDK) and
// the glasses' USB object (DesktopGlassUtils), and installs them in HostRuntime for its lifetime.
//
// Wiring in the app (all on the main thread):
//
//   DesktopHost host(hostSettings, transport);           // installs itself in HostRuntime
//   host.AttachToEngine(engine);                          // messages and keys, once per frame
//   host.Activity().SetGlassesWindowHandler(...);         // the window layer, when it has windows
//   player.SetHook(ScriptHook::Host, host.ScriptHook());  // `host ...` lines of gesture scripts
//
// Gesture scripts talk to the host with `host MESSAGE [ARG...]`:
//   host Login                   "Login" with the configured user
//   host Login 13900139000       "Login" with that user ({"user":"13900139000"})
//   host Login {"user":123}      "Login" with that JSON text as it is
//   host PlayVideo ADDRESS       "PlayVideo" with the address
//   host Rotation X Y Z W        the rotation vector getRotationVector answers
//   host Turn YAW PITCH          turns the head by degrees
// Any other message is delivered by its name with its first argument (or "").

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ScriptPlayer.h"
#include "platform/host/DesktopActivity.h"
#include "platform/host/DesktopGlassSDK.h"
#include "platform/host/HostDefaults.h"

namespace mirel {

class HttpTransport;

// The keys that turn the head (Input key names) and how fast, in degrees per second.
struct HostHeadKeys {
  std::string left = "J", right = "L", up = "I", down = "K";
  float degreesPerSecond = 60;
};

struct DesktopHostSettings {
  std::string user = "13800138000";                  // the identity of the host's "Login"
  HostAutoLogin autoLogin = HostAutoLogin::OnInitFinish;
  std::string serverBase = "http://127.0.0.1:9991";  // where play addresses are resolved
  std::string privateKey = kDefaultHostPrivateKey;   // the key the SDK expects (the portal's setting)
  std::filesystem::path dataFolder;                  // usage events go to <dataFolder>/<usageEventsName>
  std::string usageEventsName = "usage-events.jsonl";
  // The "installed" apps. Empty: <dataFolder>/installed-apps.toml when it exists, else the demo
  // list `demoAppsFile` (empty: none).
  std::filesystem::path appsFile;
  std::filesystem::path demoAppsFile = std::filesystem::path(MIREL_ASSETS_DIR) / "host" / "installed-apps.toml";
  HostHeadKeys headKeys;
};

class DesktopHost {
 public:
  // `transport` makes the SDK's redirect lookups; it must outlive the host.
  DesktopHost(DesktopHostSettings settings, HttpTransport& transport);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Adds a completion hook that delivers the queued host messages and a recogniser hook that
  // turns the head while the head keys are held. Removed again by the destructor.
  void AttachToEngine(Engine& engine);
  // The hook for ScriptPlayer's `host` command (see above).
  ScriptHookFn ScriptHook();
  // What one `host` line does; false (logged) when its arguments are wrong.
  bool OnScriptHost(const std::string& message, const std::vector<std::string>& args);

  DesktopActivity& Activity() { return activity_; }
  const DesktopHostSettings& Settings() const { return settings_; }
  std::filesystem::path UsageEventsFile() const;
  // The host SDK object made last, while someone (normally the bridge) keeps it.
  std::shared_ptr<DesktopGlassSDK> LastSDK() const { return lastSdk_.lock(); }

 private:
  DesktopHostSettings settings_;
  HttpTransport& transport_;
  DesktopActivity activity_;
  std::weak_ptr<DesktopGlassSDK> lastSdk_;
  Engine* engine_ = nullptr;
  HookId pumpHook_ = 0;
  HookId keysHook_ = 0;
};

}  // namespace mirel
