/*
 * Carries calls both ways between the portal and its host app, through one active instance. Host
 * messages enter at OnHostMessage, and a login sets the UserId that later requests and usage
 * records carry. A video request parks its wrapped callback and ticket in members; the host's
 * answer returns through the channel's queue, and Pump leads it to DeliverVideoUrl. Outward calls
 * go through currentObj or glassSdk, so a replaced host is noticed on the next call.
 */
#include "core/SDKManager.h"

#include "core/GameManager.h"
#include "core/ResultCallback.h"
#include "core/ResultCallback_Video.h"
#include "core/SDKCallback.h"
#include "platform/host/GlassSDK.h"
#include "platform/host/HostActivity.h"
#include "platform/host/HostRuntime.h"
#include "platform/http/HttpTransport.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "platform/log/SecretMask.h"
#include "platform/log/TimeText.h"
#include "platform/time/WallClock.h"

namespace mirel {

namespace {

// The text form of a message member: a string as it is, a number or flag as written in JSON.
std::optional<std::string> TextForm(JsonValue value) {
  // A user sent as the number 42 becomes the text 42, while null, an object or an array gives
  // nullopt, which Login refuses along with an empty text.
  if (value.IsString()) return std::string(value.AsString());
  if (value.IsNumber() || value.IsBool()) return value.ToJson();
  return std::nullopt;
}

JsonWriter TextOrNull(const std::optional<std::string>& text) { return text ? JsonWriter(*text) : JsonWriter(nullptr); }

}  // namespace

SDKManager::SDKManager(HttpTransport& transport, SDKManagerHooks hooks)
    : transport_(transport), hooks_(std::move(hooks)), channel_(std::make_shared<SDKManagerChannel>()) {
  // The channel is made even for an inert copy, so other methods can use channel_ without a null
  // check; its transport and owner stay null there.
  if (Instance) {
    Log::Error("SDKManager: a bridge already exists; this second copy stays inert");
    return;
  }
  Instance = this;
  channel_->transport = &transport_;
  channel_->owner = this;
  HostRuntime::SetMessageReceiver([this](const std::string& name, const std::string& argument) {
    OnHostMessage(name, argument);
  });
}

SDKManager::~SDKManager() {
  // Done before the activity check because AttachToEngine also accepts an inert copy, and the
  // hook's lambda holds this.
  if (engine_) engine_->RemoveHook(pumpHook_);
  if (videoTicket_) videoTicket_->Close();  // a handle cancelled later finds nothing to do
  if (!IsActive()) return;
  HostRuntime::SetMessageReceiver({});
  // A queued result checks this pointer before it delivers, so clearing it cuts off the bridge
  // while listeners may still hold the channel.
  channel_->owner = nullptr;
  // The host SDK goes first: a host that answers on threads of its own stops them now, while the
  // transport its listeners use still exists.
  glassSdkAndroid_.reset();
  Instance = nullptr;
}

void SDKManager::AttachToEngine(Engine& engine) {
  // Attaching again must first drop the old hook: only one id is kept, so the earlier hook could
  // not be removed later and Pump would run from both.
  if (engine_) engine_->RemoveHook(pumpHook_);
  engine_ = &engine;
  pumpHook_ = engine.AddHook(HookKind::Completion, [this](float) { Pump(); });
}

size_t SDKManager::Pump() { return IsActive() ? channel_->results.Drain() : 0; }

HostActivity* SDKManager::currentObj() {
  // Kept once found. A host that goes away (or is replaced, as tests do) takes its SDK object
  // with it, so a handle is never used after its host has gone.
  HostActivity* installed = HostRuntime::CurrentActivity();
  if (installed != currentObj_) {
    currentObj_ = installed;
    glassSdkAndroid_.reset();
  }
  return currentObj_;
}

GlassSDK* SDKManager::glassSdk() {
  // currentObj() runs first because it discards the SDK object of a replaced host. If NewGlassSDK
  // gives null, the next call tries again.
  if (!currentObj()) return nullptr;
  if (!glassSdkAndroid_) glassSdkAndroid_ = HostRuntime::NewGlassSDK();
  return glassSdkAndroid_.get();
}

void SDKManager::Start() {
  if (!IsActive()) return;
  HostActivity* activity = currentObj();
  if (!activity) {
    Log::Info("SDKManager: no host activity; \"InitFinish\" not sent");
    return;
  }
  JsonWriter init;
  init["name"] = "user";
  init["value"] = UserId;
  if (HostCallResult r = activity->hostCallback("InitFinish", ToCompactString(init)); !r) {
    Log::Debug("SDKManager: hostCallback InitFinish failed: {}", r.message);
  }
}

void SDKManager::OnHostMessage(const std::string& name, const std::string& argument) {
  if (!IsActive()) return;
  if (name == "Login") Login(argument);
  else if (name == "PlayVideo") PlayVideo(argument);
  else Log::Error("SDKManager: unknown host message \"{}\" ignored", name);
}

void SDKManager::Login(const std::string& jsonString) {
  Log::Info("Login {}", MaskIdentityMembers(jsonString, {"user"}));
  const JsonDocument message = JsonDocument::Parse(jsonString);
  std::optional<std::string> user;
  if (message.Ok() && message.Root().IsObject()) user = TextForm(message.Root()["user"]);
  if (!user || user->empty()) {
    Log::Error("SDKManager: the host's Login message names no user (expected {{\"user\":<text or number>}}); ignored");
    return;
  }
  // Only a message with a usable user gets this far, so a bad one leaves the login prompt and the
  // previous UserId as they were.
  if (hooks_.closeLoginPrompt) hooks_.closeLoginPrompt();
  else if (GameManager::Instance) GameManager::Instance->Hooks().OnLoginSuccess();
  UserId = *user;

  if (hooks_.serverLogin) {
    hooks_.serverLogin(owner_, UserId, [](const LoginResult& result) {
      if (GameManager::Instance) GameManager::Instance->DecodeLoginResult(result);
      else Log::Error("SDKManager: a login outcome arrived with no GameManager to take it");
    });
  } else {
    Log::Error("SDKManager: no login service is wired; the host's user is not logged in");
  }

  HostActivity* activity = currentObj();
  GlassSDK* sdk = glassSdk();
  if (!activity || !sdk) {
    Log::Debug("SDKManager: no host SDK to initialise");
    return;
  }
  JsonWriter init;
  init["user"] = UserId;
  if (HostCallResult r = sdk->init(*activity, ToCompactString(init), std::make_shared<SDKCallback>()); !r) {
    Log::Debug("SDKManager: host SDK init failed: {}", r.message);
  }
}

void SDKManager::PlayVideo(const std::string& jsonString) {
  // The text is handed on as it came, unparsed, and the echo to the host is sent even when no
  // movie screen is wired.
  if (hooks_.playUrl) hooks_.playUrl(jsonString);
  else Log::Error("SDKManager: no movie screen is wired; the host's address is not played");
  if (HostActivity* activity = currentObj()) {
    if (HostCallResult r = activity->hostCallback("PlayVideo", jsonString); !r) {
      Log::Debug("SDKManager: hostCallback PlayVideo failed: {}", r.message);
    }
  }
}

std::string SDKManager::VideoUrlRequest(const std::string& fileName, int index, const std::string& videoName,
                                        VideoKind kind) {
  JsonWriter request;
  request["fileName"] = fileName;
  request["videoName"] = videoName;
  request["userName"] = UserId;
  request["privateKey"] = PrivateKey;
  request["protocal"] = "hls";
  // Callers count episodes from 0 and the request counts from 1, so index 0 is sent as serial 1.
  request["serial"] = index + 1;
  request["quality"] = "1";
  request["phone"] = UserId;
  request["videoType"] = kind == VideoKind::Single ? "1" : "2";
  request["viewingTime"] = GetTimeStamp();
  return ToCompactString(request);
}

std::string SDKManager::GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, int index,
                                    const std::string& videoName, VideoKind kind, VideoUrlCallback resultEvent,
                                    ReplyHandle* handle) {
  const std::string requested = CurrentTime();
  Log::Info("GetVideoUrl {} {} {}", fileName, index, videoName);
  ClearVideoUrlResultEvent();  // a new request replaces the pending one
  ReplyTicket ticket(owner);
  if (handle) *handle = ticket.Handle();
  if (ticket.Refused()) return requested;
  // The wrapper claims the ticket when called, so the callback runs at most once and only under
  // the owner rule. With an empty resultEvent the member stays empty and pending becomes false.
  if (resultEvent) GetVideoUrlResultEvent = ticket.Deliver<const std::optional<std::string>&>(std::move(resultEvent));
  // Cancelling forgets the callback on this side only; the host SDK is not told to stop. The
  // lambda holds this, so the ticket has to be closed, which drops the lambda, before the bridge
  // goes.
  ticket.OnCancel([this] {
    GetVideoUrlResultEvent = nullptr;
    channel_->pending = false;
    videoTicket_.reset();
  });
  // Callback, ticket and flag are all in place before the SDK is called, because the listener may
  // run on another thread before getVideoURL returns.
  videoTicket_ = ticket;
  channel_->pending = static_cast<bool>(GetVideoUrlResultEvent);
  GlassSDK* sdk = IsActive() ? glassSdk() : nullptr;
  if (!sdk) {
    Log::Error("getVideoURL Error:{}", "there is no host SDK");
    return requested;
  }
  // The request is logged without its private key.
  HostCallResult r = sdk->getVideoURL(VideoUrlRequest(fileName, index, videoName, kind),
                                      std::make_shared<ResultCallback_Video>(channel_));
  if (!r) Log::Error("getVideoURL Error:{}", r.message);
  return requested;
}

std::optional<std::string> SDKManager::ResolvePlayUrl(HttpTransport& transport, const std::string& path) {
  const RedirectLookup answer = transport.BlockingGetNoRedirect(path);
  if (!answer.ok()) {
    const std::string why = !answer.error.empty() ? answer.error : "HTTP " + std::to_string(answer.status);
    Log::Error(" 重定位视频播放地址出错:{}", why);
    return std::string();
  }
  return answer.location;
}

std::optional<std::string> SDKManager::GetVideoPlayUrl(const std::string& path) { return ResolvePlayUrl(transport_, path); }

void SDKManager::ClearVideoUrlResultEvent() {
  GetVideoUrlResultEvent = nullptr;
  channel_->pending = false;
  // Closing marks the request done without running its stop function, so its handle is no longer
  // pending and any remaining copy of the wrapped callback does nothing.
  if (videoTicket_) videoTicket_->Close();
  videoTicket_.reset();
}

void SDKManager::DeliverVideoUrl(bool succeed, const std::optional<std::string>& address) {
  // Both are moved out first because the callback may itself start a new request, whose callback
  // and ticket must still be there when it returns.
  VideoUrlCallback callback = std::move(GetVideoUrlResultEvent);
  std::optional<ReplyTicket> ticket = std::move(videoTicket_);
  // The live ticket is now in the local, so ClearVideoUrlResultEvent cannot close it; closed
  // before the callback, it would make Claim fail and the answer would be lost. A moved-from
  // optional still holds a value, hence the reset.
  videoTicket_.reset();
  ClearVideoUrlResultEvent();
  // A failed redirect lookup still arrives with succeed true, so callbacks must expect an empty
  // address as well as an absent one.
  if (succeed && callback) callback(address);  // the owner rule is inside the callback
  if (ticket) ticket->Close();                  // a failure (or no callback) ends the request too
}

// ---- usage events ---------------------------------------------------------------------------

std::string SDKManager::UsageRecord(const std::string& eventType, const std::string& moduleName,
                                    const std::string& startTime, const std::string& remark, UsageAction action,
                                    const std::optional<std::string>& fileName,
                                    const std::optional<std::string>& serial,
                                    const std::optional<std::string>& schedule) {
  JsonWriter record;
  record["dataSources"] = "1";
  record["eventType"] = eventType;
  record["moduleName"] = moduleName;
  record["startTime"] = startTime;
  // Entering has no end yet, so outTime is an empty text; leaving takes the time at which the
  // record is built.
  record["outTime"] = action == UsageAction::In ? std::string() : CurrentTime();
  record["remark"] = remark;
  record["createBy"] = UserId;
  record["actionType"] = action == UsageAction::In ? "IN" : "OUT";
  record["fileName"] = TextOrNull(fileName);
  record["serial"] = TextOrNull(serial);
  record["schedule"] = TextOrNull(schedule);
  return ToCompactString(record);
}

void SDKManager::dataCollection(const std::string& eventType, const std::string& moduleName,
                                const std::string& startTime, const std::string& remark, UsageAction action,
                                const std::optional<std::string>& fileName, const std::optional<std::string>& serial,
                                const std::optional<std::string>& schedule) {
  // Built and logged before the SDK is looked up, so the log shows the event even with no host;
  // createBy is masked because it holds the user identity.
  const std::string record = UsageRecord(eventType, moduleName, startTime, remark, action, fileName, serial, schedule);
  Log::Info("dataCollection {}", MaskIdentityMembers(record, {"createBy"}));
  GlassSDK* sdk = IsActive() ? glassSdk() : nullptr;
  if (!sdk) {
    Log::Error("dataCollection Error:{}", "there is no host SDK");
    return;
  }
  if (HostCallResult r = sdk->dataCollection(record, std::make_shared<ResultCallback>()); !r) {
    Log::Error("dataCollection Error:{}", r.message);
  }
}

void SDKManager::OnHomeItemClick(const std::string& moduleName) {
  // A click has no span: it starts now, and the In action leaves outTime empty.
  dataCollection("1", moduleName, CurrentTime(), "首页点击事件", UsageAction::In, std::nullopt, std::nullopt,
                 std::nullopt);
}

void SDKManager::OnFilmItemClick(const std::string& filmId) {
  dataCollection("1", "ARFilm", CurrentTime(), "ARFilm-" + filmId, UsageAction::In, filmId, std::nullopt, std::nullopt);
}

void SDKManager::OnPanelEvent(const std::string& moduleName, const std::string& startTime, const std::string& remark,
                              UsageAction action) {
  dataCollection("2", moduleName, startTime, remark, action, std::nullopt, std::nullopt, std::nullopt);
}

void SDKManager::OnFilmPlayEvent(const std::string& fileName, const std::string& startTime, const std::string& serial) {
  dataCollection("2", "FilmPlay", startTime, "FilmPlay_" + fileName, UsageAction::In, fileName, serial, std::nullopt);
}

// The start time comes first here but second in OnFilmPlayEvent. All parameters are strings, so a
// swapped call still compiles and sends the name as the time.
void SDKManager::OnFilmStopEvent(const std::string& startTime, const std::string& fileName, const std::string& serial,
                                 const std::string& schedule) {
  dataCollection("2", "FilmStop", startTime, "FilmStop_" + fileName, UsageAction::Out, fileName, serial, schedule);
}

void SDKManager::OnReturnClick() {
  if (!IsActive()) return;
  HostActivity* activity = currentObj();
  if (!activity) return;
  if (HostCallResult r = activity->hostCallback("Return", ""); !r) {
    Log::Debug("SDKManager: hostCallback Return failed: {}", r.message);
  }
}

std::string SDKManager::GetTimeStamp() {
  // Rounds instead of truncating, so 10.6 seconds gives 11; an exact half goes to the even second,
  // so 10.5 gives 10.
  const auto seconds = std::chrono::round<std::chrono::seconds>(WallClock::Current().Now().time_since_epoch());
  return std::to_string(seconds.count());
}

std::string SDKManager::CurrentTime() { return TimeText::LocalDateTime(WallClock::Current().Now()); }

}  // namespace mirel
