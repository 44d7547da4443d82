#include "platform/media/WebView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

using Json = nlohmann::json;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr const char* kNotInstalled = "网页播放器未安装，无法打开网页";

}  // namespace

WebView::WebView(WebViewOptions options) : options_(std::move(options)) {}

WebView::~WebView() = default;

// The latest failure replaces the user text of an earlier one. A non-empty error_ also makes a
// repeated Start() return false.
void WebView::Fail(const std::string& userText, const std::string& logText) {
  error_ = userText;
  Log::Error("web view: {}", logText);
}

void WebView::Reset() {
  browser_.reset();
  initialised_ = false;
  error_.clear();
  sessionId_.clear();
  pageTarget_.clear();
  createId_ = 0;
  attachId_ = 0;
  queued_.clear();
  fetchReplies_.clear();
  inFlight_ = 0;
  loading_ = false;
  loadFired_ = false;
  heldInput_.clear();
  pageUrl_.clear();
  newestJpeg_.clear();
  frame_.reset();
  ++frameSerial_;
}

void WebView::Died(const std::string& userText, const std::string& logText) {
  if (!error_.empty()) return;  // told once
  Fail(userText, logText);
  initialised_ = false;
  frame_.reset();  // the screen shows the message, not a page that no longer answers
  ++frameSerial_;
  if (onFailure_) {
    auto callback = onFailure_;
    callback(userText);
  }
}

std::string WebView::HostOf(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return "";
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return "";
  // The authority ends where the browser ends it (a backslash counts as a slash in web addresses).
  const size_t begin = colon + 3;
  const size_t end = url.find_first_of("/?#\\", begin);
  std::string authority = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::transform(authority.begin(), authority.end(), authority.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string host = authority;
  std::string port;
  const size_t close = authority.rfind(']');
  const size_t lastColon = authority.rfind(':');
  if (lastColon != std::string::npos && (close == std::string::npos || lastColon > close)) {
    host = authority.substr(0, lastColon);
    port = authority.substr(lastColon + 1);
  }
  while (!host.empty() && host.back() == '.') host.pop_back();
  if (host.empty() || port.find_first_not_of("0123456789") != std::string::npos) return "";
  while (port.size() > 1 && port.front() == '0') port.erase(0, 1);
  if (port.empty()) port = scheme == "https" ? "443" : "80";
  return host + ":" + port;
}

void WebView::Stop() {
  if (!browser_) {
    if (!missing_) error_.clear();
    return;
  }
  Log::Info("web view: the browser ends ({})", error_.empty() ? "no web page is shown" : "it had died");
  Reset();  // the browser process ends with its object
  blankSince_ = -1;
}

void WebView::CheckInstalled() {
  if (browser_) return;
  const bool missing = BrowserProcess::FindBrowser(options_.browser).empty();
  if (missing && !missing_) {
    missing_ = true;
    Fail(kNotInstalled, fmt::format("the browser {} is not installed; install it with: {}",
                                    options_.browser.empty() ? "chromium-headless-shell" : options_.browser,
                                    kInstallHint));
  } else if (!missing && missing_) {
    missing_ = false;
    error_.clear();
  }
}

bool WebView::Start() {
  if (browser_ && error_.empty()) return true;  // running
  if (browser_) Reset();                        // died: a fresh one
  started_ = true;
  error_.clear();
  missing_ = false;
  playerHost_ = HostOf(options_.playerAddress);
  const std::string program = BrowserProcess::FindBrowser(options_.browser);
  if (program.empty()) {
    missing_ = true;
    Fail(kNotInstalled,
         fmt::format("the browser {} is not installed; install it with: {}",
                     options_.browser.empty() ? "chromium-headless-shell" : options_.browser, kInstallHint));
    return false;
  }
  BrowserLaunch launch;
  launch.program = program;
  launch.width = options_.width;
  launch.height = options_.height;
  launch.profileRoot = options_.profileRoot;
  launch.user = options_.user;
  launch.memoryMb = options_.memoryMb;
  launch.userNamespaces = options_.userNamespaces;
  launch.userNamespaces = BrowserProcess::SandboxAvailable(launch);
  if (!launch.userNamespaces && !playerHost_.empty()) {
    // Without its sandbox the browser resolves no name but the web player's, whatever asks.
    const std::string name = playerHost_.substr(0, playerHost_.rfind(':'));
    launch.extraArgs.push_back("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE " + name);
  }
  browser_ = std::make_unique<BrowserProcess>();
  if (!browser_->Start(launch)) {
    Fail("网页播放器无法启动", browser_->ErrorText() + " (" + kInstallHint + " installs it)");
    browser_.reset();
    return false;
  }
  // A fresh browser has the user agent last set, before anything it loads.
  if (!userAgent_.empty() &&
      std::none_of(queued_.begin(), queued_.end(), [](const auto& q) { return q.first == "Emulation.setUserAgentOverride"; }))
    queued_.emplace_front("Emulation.setUserAgentOverride", Json{{"userAgent", userAgent_}}.dump());
  // Every page target is seen as it appears, so pop-ups that get through are closed.
  Send("Target.setDiscoverTargets", R"({"discover":true})", /*browserLevel=*/true);
  createId_ = Send("Target.createTarget", R"({"url":"about:blank"})", /*browserLevel=*/true);
  return true;
}

// Runs the callback inside this call when setup is done; otherwise keeps it until Handle() has
// finished the setup. After a failed Start() kept callbacks are not run.
void WebView::OnInitialised(std::function<void()> callback) {
  if (initialised_) {
    callback();
    return;
  }
  onInitialised_.push_back(std::move(callback));
}

// Returns the id that the reply will carry, or 0 without a browser; ids count from 1, so 0 can
// stand for no request. paramsJson is inserted as it is and must already be valid JSON. With
// create as 1 and attach as 2, Page.enable goes out as
// {"id":3,"method":"Page.enable","params":{},"sessionId":"..."}.
int WebView::Send(const std::string& method, const std::string& paramsJson, bool browserLevel) {
  if (!browser_) return 0;
  const int id = nextId_++;
  std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":" + Json(method).dump() +
                        ",\"params\":" + paramsJson;
  if (!browserLevel) message += ",\"sessionId\":" + Json(sessionId_).dump();
  message += "}";
  if (!browser_->Send(message)) Log::Error("web view: cannot send {} to the browser", method);
  return id;
}

void WebView::Queue(const std::string& method, const std::string& paramsJson) {
  queued_.emplace_back(method, paramsJson);
  SendQueued();
}

void WebView::SendQueued() {
  // One at a time, each once the one before is answered: a user agent set before a load is
  // in force for that load, and presses reach the page in the order they were made.
  if (!initialised_ || inFlight_ != 0 || queued_.empty()) return;
  // The pair is moved into a local object, so both strings outlive the pop.
  auto [method, params] = std::move(queued_.front());
  queued_.pop_front();
  inFlight_ = Send(method, params);
}

bool WebView::Loadable(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The length 3 is needed: without it the string would end at its leading NUL and the search
  // would find nothing.
  if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) return false;
  return url == "about:blank" || lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool WebView::LoadUrl(const std::string& url) {
  if (!Loadable(url)) {
    // Addresses come from the content server: a local file, a script or a browser page is
    // never opened on its word.
    Log::Error("web view: refused to load {:?}: only http(s) addresses and about:blank", url);
    return false;
  }
  if (options_.startOnLoad) {
    if (url == "about:blank") {
      if (blankSince_ < 0) blankSince_ = SteadySeconds();
      if (!browser_) {
        requestedUrl_ = url;  // nothing runs that could show a page
        return true;
      }
    } else {
      blankSince_ = -1;
      if ((!browser_ || Broken()) && !Start()) {
        Log::Error("web view: {:?} is not loaded: {}", url, error_);
        return false;
      }
    }
  }
  const std::string host = HostOf(url);
  if (url != "about:blank" && browser_ && !browser_->Sandboxed() && (host.empty() || host != playerHost_)) {
    Log::Error("web view: refused to load {:?}: the browser runs without its sandbox and loads only the web "
               "player's host {}",
               url, playerHost_.empty() ? std::string("(none set)") : playerHost_);
    return false;
  }
  namedHost_ = host;
  requestedUrl_ = url;
  Log::Info("web view: load {:?}", url);
  Queue("Page.navigate", Json{{"url", url}}.dump());
  // A page takes no input before it has loaded and painted (the browser drops it): presses
  // wait for its load and the next frame after it.
  loading_ = true;
  loadFired_ = false;
  return true;
}

void WebView::SetUserAgent(const std::string& userAgent) {
  userAgent_ = userAgent;
  Queue("Emulation.setUserAgentOverride", Json{{"userAgent", userAgent}}.dump());
}

// Flips the vertical axis: (960, 270) becomes x = 0.5 and y = 1 - 0.25 = 0.75. NaN and infinities
// become 0.
void WebView::FromGlassesPoint(float px, float py, float& x, float& y) {
  const auto clamp01 = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  x = clamp01(px / 1920.0f);
  y = clamp01(1.0f - py / 1080.0f);
}

// Scales by size minus one so that 1 lands on the last pixel: on a 1920 x 1080 page (0.5, 1)
// becomes (959.5, 1079). A size of zero gives 0.
void WebView::PagePoint(float x, float y, int width, int height, double& pageX, double& pageY) {
  const auto clamp01 = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  pageX = clamp01(x) * std::max(0, width - 1);
  pageY = clamp01(y) * std::max(0, height - 1);
}

void WebView::Mouse(const char* type, float x, float y) {
  double px = 0;
  double py = 0;
  PagePoint(x, y, options_.width, options_.height, px, py);
  const std::string params =
      Json{{"type", type}, {"x", px}, {"y", py}, {"button", "left"}, {"buttons", 1}, {"clickCount", 1}}.dump();
  if (loading_) {
    // Held events keep their order, and Handle() moves them to the queue after the load.
    heldInput_.push_back(params);
  } else {
    Queue("Input.dispatchMouseEvent", params);
  }
}

void WebView::PointerDown(float x, float y) { Mouse("mousePressed", x, y); }
void WebView::PointerUp(float x, float y) { Mouse("mouseReleased", x, y); }

void WebView::Pump() {
  if (!browser_) return;
  // The web film has ended: its page was blanked a while ago and nothing was loaded since. The
  // browser goes once the blank page has replaced it (the page's own leaving has run), or some
  // seconds later in any case.
  if (options_.startOnLoad && blankSince_ >= 0 && requestedUrl_ == "about:blank") {
    const double blank = SteadySeconds() - blankSince_;
    if ((blank >= options_.stopAfterBlankSeconds && (pageUrl_ == "about:blank" || !initialised_)) ||
        blank >= options_.stopAfterBlankSeconds + 10) {
      Stop();
      return;
    }
  }
  for (const std::string& message : browser_->Poll()) Handle(message);
  if (browser_ && browser_->Ended() && error_.empty()) Died("网页播放器已退出", "the browser ended unexpectedly");
  decoder_.Pump();
}

// Decodes one frame at a time. If frames 2 and 3 arrive while 1 is being decoded, 3 overwrites 2
// in newestJpeg_ and the callback decodes 3 next. A frame that fails to decode leaves the previous
// picture and serial in place.
void WebView::DecodeFrame(std::string jpeg) {
  decoding_ = true;
  // The decoder is a member: its callbacks run inside Pump() and never after the web view.
  decoder_.Decode(std::move(jpeg), "web page", [this](DecodeResult result) {
    decoding_ = false;
    if (result) {
      frame_ = std::move(result.picture);
      ++frameSerial_;
    } else {
      Log::Error("web view: a page frame does not decode: {}", result.error);
    }
    if (!newestJpeg_.empty()) {
      std::string next = std::move(newestJpeg_);
      // A moved-from string has unspecified content, so it is cleared explicitly; otherwise the
      // same slot could look filled again.
      newestJpeg_.clear();
      DecodeFrame(std::move(next));
    }
  });
}

void WebView::Handle(const std::string& message) {
  Json m = Json::parse(message, nullptr, false);
  if (!m.is_object()) {
    Log::Error("web view: the browser sent something that is not JSON ({} bytes)", message.size());
    return;
  }
  if (m.contains("id")) {
    const int id = m["id"].is_number_integer() ? m["id"].get<int>() : 0;
    if (id != 0 && id == inFlight_) {
      inFlight_ = 0;
      SendQueued();
    }
    // A verdict on a request: its error only says the page gave the request up meanwhile.
    if (fetchReplies_.erase(id) > 0) return;
    if (m.contains("error")) {
      const std::string text = m["error"].value("message", std::string("unknown error"));
      Log::Error("web view: the browser refused request {}: {}", id, text);
      if (id == createId_ || id == attachId_) Fail("网页播放器无法启动", "no page: " + text);
      return;
    }
    const Json& result = m.contains("result") ? m["result"] : Json::object();
    if (id == createId_ && result.contains("targetId")) {
      pageTarget_ = result["targetId"].is_string() ? result["targetId"].get<std::string>() : std::string();
      attachId_ = Send("Target.attachToTarget",
                       Json{{"targetId", result["targetId"]}, {"flatten", true}}.dump(), /*browserLevel=*/true);
    } else if (id == attachId_ && result.contains("sessionId")) {
      sessionId_ = result["sessionId"].get<std::string>();
      // Every request of the page waits for our word (OnRequestPaused) before it leaves.
      Send("Fetch.enable", R"({"patterns":[{"urlPattern":"*","requestStage":"Request"}]})");
      Send("Page.enable", "{}");
      Send("Emulation.setDeviceMetricsOverride",
           Json{{"width", options_.width}, {"height", options_.height}, {"deviceScaleFactor", 1}, {"mobile", false}}
               .dump());
      Send("Page.startScreencast", Json{{"format", "jpeg"},
                                        {"quality", 85},
                                        {"maxWidth", options_.width},
                                        {"maxHeight", options_.height},
                                        {"everyNthFrame", 1}}
                                       .dump());
      initialised_ = true;
      Log::Info("web view: initialised ({} x {})", options_.width, options_.height);
      SendQueued();
      auto callbacks = std::move(onInitialised_);
      onInitialised_.clear();
      for (auto& callback : callbacks) callback();
    }
    return;
  }
  const std::string method = m.value("method", std::string());
  const Json& params = m.contains("params") ? m["params"] : Json::object();
  if (method == "Page.screencastFrame") {
    if (params.contains("sessionId")) Send("Page.screencastFrameAck", Json{{"sessionId", params["sessionId"]}}.dump());
    if (loading_ && loadFired_) {
      // The page has loaded and shown itself: now it takes input.
      loading_ = false;
      for (const std::string& held : heldInput_) Queue("Input.dispatchMouseEvent", held);
      heldInput_.clear();
    }
    std::optional<std::string> decoded;
    if (params.contains("data") && params["data"].is_string())
      decoded = Base64Decode(params["data"].get_ref<const std::string&>(), Base64Padding::Optional);
    if (!decoded) {
      Log::Error("web view: a page frame that is not Base64");
      return;
    }
    std::string jpeg = std::move(*decoded);
    ++framesReceived_;
    if (decoding_) {
      newestJpeg_ = std::move(jpeg);  // only the newest waiting frame is worth decoding
      return;
    }
    DecodeFrame(std::move(jpeg));
  } else if (method == "Page.loadEventFired") {
    loadFired_ = true;
  } else if (method == "Page.frameNavigated") {
    const Json& frame = params.contains("frame") ? params["frame"] : Json::object();
    if (!frame.contains("parentId") && frame.contains("url") && frame["url"].is_string()) {
      pageUrl_ = frame["url"].get<std::string>();
    }
  } else if (method == "Fetch.requestPaused") {
    OnRequestPaused(params);
  } else if (method == "Target.targetCreated") {
    OnTargetCreated(params);
  } else if (method == "Inspector.targetCrashed" ||
             (method == "Target.detachedFromTarget" && params.value("sessionId", std::string()) == sessionId_) ||
             (method == "Target.targetCrashed" && params.value("targetId", std::string()) == pageTarget_)) {
    Died("网页播放器已退出", "the page is gone (" + method + ")");
  }
}

bool WebView::RequestAllowed(const std::string& url, const std::string& resourceType) const {
  const std::string host = HostOf(url);
  if (host.empty()) return false;  // only http(s) leaves the browser
  if (!browser_ || !browser_->Sandboxed()) return host == playerHost_;
  if (resourceType == "Document") return host == playerHost_ || host == namedHost_;
  return true;
}

void WebView::OnRequestPaused(const Json& params) {
  const std::string requestId = params.value("requestId", std::string());
  if (requestId.empty()) return;
  const Json& request = params.contains("request") ? params["request"] : Json::object();
  const std::string url = request.value("url", std::string());
  const std::string type = params.value("resourceType", std::string());
  // Answered at once, past the queue: the page's load waits for it.
  if (RequestAllowed(url, type)) {
    fetchReplies_.insert(Send("Fetch.continueRequest", Json{{"requestId", requestId}}.dump()));
    return;
  }
  ++requestsBlocked_;
  Log::Info("web view: blocked {} {:?}", type.empty() ? "request" : type, url.substr(0, 200));
  fetchReplies_.insert(
      Send("Fetch.failRequest", Json{{"requestId", requestId}, {"errorReason", "BlockedByClient"}}.dump()));
}

void WebView::OnTargetCreated(const Json& params) {
  const Json& info = params.contains("targetInfo") ? params["targetInfo"] : Json::object();
  if (info.value("type", std::string()) != "page") return;
  const std::string id = info.value("targetId", std::string());
  if (id.empty() || id == pageTarget_) return;
  // Before our page is known only a page with an opener is a pop-up (the browser's first blank
  // page and ours have none); after it, every new page is.
  if (info.value("openerId", std::string()).empty() && pageTarget_.empty()) return;
  ++popupsClosed_;
  Log::Info("web view: closed a new window {:?}", info.value("url", std::string()).substr(0, 200));
  Send("Target.closeTarget", Json{{"targetId", id}}.dump(), /*browserLevel=*/true);
}

}  // namespace mirel
