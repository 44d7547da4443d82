/*
 * Ties the desktop host's parts together for as long as the object lives. The constructor
 * registers the activity and two factories with HostRuntime, and AttachToEngine adds the hooks
 * that pump the activity and turn the head each frame. Script lines enter through OnScriptHost,
 * which queues messages on the same activity or changes its rotation directly. Queued messages
 * therefore wait for the pump hook.
 */
#include "platform/host/DesktopHost.h"

#include <charconv>

#include "platform/host/DesktopGlassUtils.h"
#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// An explicit appsFile replaces both defaults. Otherwise the data folder's list goes before the
// demo list, because the order is the order of preference.
DesktopActivitySettings ActivitySettings(const DesktopHostSettings& s) {
  DesktopActivitySettings a;
  a.user = s.user;
  a.autoLogin = s.autoLogin;
  if (!s.appsFile.empty()) {
    a.appsFiles = {s.appsFile};
  } else {
    if (!s.dataFolder.empty()) a.appsFiles.push_back(s.dataFolder / "installed-apps.toml");
    if (!s.demoAppsFile.empty()) a.appsFiles.push_back(s.demoAppsFile);
  }
  return a;
}

// Succeeds only when the count matches and each text is a number to its last character: "1.5"
// passes, "1.5x" does not. After a failure `out` may be partly written, so callers must not use
// it.
bool ParseFloats(const std::vector<std::string>& args, size_t count, float* out) {
  if (args.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    const std::string& a = args[i];
    auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), out[i]);
    if (ec != std::errc() || end != a.data() + a.size()) return false;
  }
  return true;
}

}  // namespace

// The activity is built from the member settings_, since the parameter has already been moved
// from; this relies on settings_ being declared before activity_.
DesktopHost::DesktopHost(DesktopHostSettings settings, HttpTransport& transport)
    : settings_(std::move(settings)), transport_(transport), activity_(ActivitySettings(settings_)) {
  HostRuntime::Install(
      &activity_,
      [this]() -> std::shared_ptr<GlassSDK> {
        DesktopGlassSDKSettings sdk{settings_.serverBase, settings_.privateKey, UsageEventsFile()};
        auto made = std::make_shared<DesktopGlassSDK>(std::move(sdk), transport_);
        // Only a weak reference is kept, so the caller of the factory decides how long the SDK
        // lives.
        lastSdk_ = made;
        return made;
      },
      [](HostActivity&) -> std::unique_ptr<GlassUtils> { return std::make_unique<DesktopGlassUtils>(); });
}

DesktopHost::~DesktopHost() {
  if (engine_) {
    engine_->RemoveHook(pumpHook_);
    engine_->RemoveHook(keysHook_);
  }
  // Another host may have been installed since; its registration must stay. Uninstalling also
  // drops the factory that captured this object.
  if (HostRuntime::CurrentActivity() == &activity_) HostRuntime::Uninstall();
}

std::filesystem::path DesktopHost::UsageEventsFile() const {
  if (settings_.dataFolder.empty()) return {};
  return settings_.dataFolder / settings_.usageEventsName;
}

void DesktopHost::AttachToEngine(Engine& engine) {
  // Attaching again first removes the earlier hooks, so messages are not pumped twice per frame.
  if (engine_) {
    engine_->RemoveHook(pumpHook_);
    engine_->RemoveHook(keysHook_);
  }
  engine_ = &engine;
  pumpHook_ = engine.AddHook(HookKind::Completion, [this](float) { activity_.Pump(); });
  keysHook_ = engine.AddHook(HookKind::Recogniser, [this, &engine](float dt) {
    const Input& input = engine.GetInput();
    const HostHeadKeys& k = settings_.headKeys;
    // Scaling by the frame time keeps the speed independent of the frame rate: 60 degrees per
    // second over 0.02 s gives 1.2 degrees. Opposite keys held together cancel to 0.
    const float step = k.degreesPerSecond * dt;
    const float yaw = (input.GetKey(k.left) ? step : 0.0f) - (input.GetKey(k.right) ? step : 0.0f);
    const float pitch = (input.GetKey(k.up) ? step : 0.0f) - (input.GetKey(k.down) ? step : 0.0f);
    if (yaw != 0 || pitch != 0) activity_.Turn(yaw, pitch);
  });
}

ScriptHookFn DesktopHost::ScriptHook() {
  return [this](const std::string& message, const std::vector<std::string>& args) { OnScriptHost(message, args); };
}

bool DesktopHost::OnScriptHost(const std::string& message, const std::vector<std::string>& args) {
  if (message == "Login") {
    if (args.size() > 1) {
      Log::Error("script: host Login takes at most one argument (a user or a JSON text), got {}", args.size());
      return false;
    }
    std::string argument;
    if (args.empty()) argument = DesktopActivity::LoginMessage(settings_.user);
    else if (!args[0].empty() && args[0].front() == '{') argument = args[0];
    else argument = DesktopActivity::LoginMessage(args[0]);
    activity_.QueueMessage("Login", std::move(argument));
    return true;
  }
  if (message == "Rotation") {
    float q[4];
    if (!ParseFloats(args, 4, q)) {
      Log::Error("script: host Rotation needs four numbers x y z w");
      return false;
    }
    return activity_.SetRotationVector({q[0], q[1], q[2], q[3]});
  }
  if (message == "Turn") {
    float d[2];
    if (!ParseFloats(args, 2, d)) {
      Log::Error("script: host Turn needs two numbers: yaw and pitch in degrees");
      return false;
    }
    activity_.Turn(d[0], d[1]);
    return true;
  }
  if (message == "PlayVideo" && args.size() != 1) {
    Log::Error("script: host PlayVideo needs one address, got {} arguments", args.size());
    return false;
  }
  activity_.QueueMessage(message, args.empty() ? std::string() : args[0]);
  return true;
}

}  // namespace mirel
