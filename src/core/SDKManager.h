#pragma once
// The host bridge object (one instance, SDKManager::Instance): everything the portal asks of the
// host app and its SDK, and the host's messages into the portal.
//
// - Start() reports "InitFinish" to the host; the host answers with its "Login" message.
// - Login(json) takes the user identity, closes the login prompt, runs the server login (whose
//   outcome goes to GameManager::DecodeLoginResult) and initialises the host SDK.
// - PlayVideo(address) plays the address on the movie screen and echoes it to the host.
// - GetVideoUrl(...) asks the host SDK for a playable address; the answer arrives on a host
//   thread, is resolved there (GetVideoPlayUrl, a blocking redirect lookup) and is handed to the
//   main thread, where Pump() gives it to the one pending callback. A new request replaces the
//   pending callback; the panel stack clears it on every pop (ClearVideoUrlResultEvent).
// - The usage events (OnHomeItemClick, OnFilmItemClick, OnPanelEvent, OnFilmPlayEvent,
//   OnFilmStopEvent) send one record each to the host SDK.
//
// A second SDKManager made while one exists stays inert: it does not become the instance,
// receives no host messages and sends nothing. Every call into the host is guarded: a failure is
// logged and the portal goes on. Main thread only, except where a comment says otherwise.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/LoginResult.h"
#include "core/ReplyHandle.h"
#include "platform/engine/Engine.h"
#include "platform/host/HostDefaults.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/time/TaskOwner.h"

namespace mirel {

class GlassSDK;
class HostActivity;
class HttpTransport;

// Receives the resolved playable address; absent when the redirect had no "Location", "" when
// it could not be resolved.
using VideoUrlCallback = std::function<void(const std::optional<std::string>& address)>;

enum class UsageAction { In, Out };         // entering or leaving a module
enum class VideoKind { Single, Episode };  // a single video, or an episode of a series

// The calls the bridge makes into other parts of the portal. Empty members fall back to: the
// central object's login-success hook (closeLoginPrompt); an error naming what is missing
// (serverLogin, playUrl).
struct SDKManagerHooks {
  std::function<void()> closeLoginPrompt;
  // Runs the server login for `phone` with no verification code, sent for `owner` (the bridge);
  // `done` gets the outcome.
  std::function<void(const TaskOwnerPtr& owner, const std::string& phone, std::function<void(const LoginResult&)> done)>
      serverLogin;
  // Plays an address on the movie screen.
  std::function<void(const std::string& address)> playUrl;
};

// What the bridge shares with its listeners on host threads. The result queue is drained by the
// owning bridge's Pump(); `pending` mirrors whether a playable-address callback waits (for the
// listener's log line).
struct SDKManagerChannel {
  MainThreadQueue results;
  std::atomic<bool> pending{false};
  HttpTransport* transport = nullptr;
  class SDKManager* owner = nullptr;  // set and cleared on the main thread
};

class SDKManager {
 public:
  static inline SDKManager* Instance = nullptr;
  // The user identity from the host's last "Login" message ("" before the first).
  static inline std::string UserId;
  // The key agreed with the host SDK, sent in every playable-address request (a setting).
  static inline std::string PrivateKey = kDefaultHostPrivateKey;

  // `transport` resolves play addresses (blocking, on host threads); it must outlive the bridge.
  explicit SDKManager(HttpTransport& transport, SDKManagerHooks hooks = {});
  ~SDKManager();
  SDKManager(const SDKManager&) = delete;
  SDKManager& operator=(const SDKManager&) = delete;

  // False for a second copy, which does nothing.
  bool IsActive() const { return Instance == this; }
  void SetHooks(SDKManagerHooks hooks) { hooks_ = std::move(hooks); }

  // The start step of the main stage: "InitFinish" to the host.
  void Start();
  // Adds a completion hook that runs Pump() every frame; removed by the destructor.
  void AttachToEngine(Engine& engine);
  // Hands the results that host threads delivered to the main thread; returns how many ran.
  size_t Pump();

  // A message from the host by name ("Login", "PlayVideo").
  void OnHostMessage(const std::string& name, const std::string& argument);
  void Login(const std::string& jsonString);
  void PlayVideo(const std::string& jsonString);

  // Asks for the playable address of episode `index` (from 0) of `fileName` for `owner`; returns
  // the local time of the request ("yyyy-MM-dd HH:mm:ss"). The answer reaches `resultEvent` only
  // while the owner lives and has not been disabled since; `handle`, when given, receives the
  // request's ReplyHandle (Cancel() drops the pending callback).
  std::string GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, int index,
                          const std::string& videoName, VideoKind kind, VideoUrlCallback resultEvent,
                          ReplyHandle* handle = nullptr);
  // The "Location" of a GET of `path` that does not follow redirects (absent when the answer has
  // none); "" when the request failed. Blocks: host threads only (or tests).
  std::optional<std::string> GetVideoPlayUrl(const std::string& path);
  static std::optional<std::string> ResolvePlayUrl(HttpTransport& transport, const std::string& path);
  // The panel stack drops the pending playable-address callback on every pop.
  void ClearVideoUrlResultEvent();
  bool HasVideoUrlResultEvent() const { return static_cast<bool>(GetVideoUrlResultEvent); }
  // Main thread: a resolved answer (or a failure, `address` empty optional and `succeed` false).
  void DeliverVideoUrl(bool succeed, const std::optional<std::string>& address);

  // ---- usage events -------------------------------------------------------------------------
  void OnHomeItemClick(const std::string& moduleName);
  void OnFilmItemClick(const std::string& filmId);
  void OnPanelEvent(const std::string& moduleName, const std::string& startTime, const std::string& remark,
                    UsageAction action);
  void OnFilmPlayEvent(const std::string& fileName, const std::string& startTime, const std::string& serial);
  void OnFilmStopEvent(const std::string& startTime, const std::string& fileName, const std::string& serial,
                       const std::string& schedule);
  void dataCollection(const std::string& eventType, const std::string& moduleName, const std::string& startTime,
                      const std::string& remark, UsageAction action, const std::optional<std::string>& fileName,
                      const std::optional<std::string>& serial, const std::optional<std::string>& schedule);
  // The usage event record as sent, members in order.
  static std::string UsageRecord(const std::string& eventType, const std::string& moduleName,
                                 const std::string& startTime, const std::string& remark, UsageAction action,
                                 const std::optional<std::string>& fileName, const std::optional<std::string>& serial,
                                 const std::optional<std::string>& schedule);
  // The playable-address request as sent, members in order.
  static std::string VideoUrlRequest(const std::string& fileName, int index, const std::string& videoName,
                                     VideoKind kind);

  // The user returned at the root page: "Return" to the host.
  void OnReturnClick();

  // Seconds since 1970-01-01 00:00 UTC, to the nearest whole second, in decimal digits.
  static std::string GetTimeStamp();
  // The local time "yyyy-MM-dd HH:mm:ss".
  static std::string CurrentTime();

  // The host handles, looked up on first use and kept while that host stays installed (null
  // while there is no host).
  HostActivity* currentObj();
  GlassSDK* glassSdk();

 private:
  HttpTransport& transport_;
  SDKManagerHooks hooks_;
  std::shared_ptr<SDKManagerChannel> channel_;
  HostActivity* currentObj_ = nullptr;
  std::shared_ptr<GlassSDK> glassSdkAndroid_;
  VideoUrlCallback GetVideoUrlResultEvent;
  std::optional<ReplyTicket> videoTicket_;  // the pending playable-address request
  // The owner of the bridge's own requests (the host's login).
  TaskOwnerPtr owner_ = std::make_shared<TaskOwner>();
  Engine* engine_ = nullptr;
  HookId pumpHook_ = 0;
};

}  // namespace mirel
