/*
 * Drives one headless browser page through DevTools JSON messages and turns its screencast into
 * pictures. Start() launches the browser and asks for a page; Handle() then chains the replies:
 * target id, attachment, session id, page setup, after which the command queue opens. Page loads,
 * user agents and mouse events pass through that queue one at a time, while setup commands and
 * frame acknowledgements are sent directly. Replies, frames and decoder results are all handled
 * from Pump(), so nothing progresses unless it is called regularly.
 */
#include "platform/media/WebView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

using Json = nlohmann::json;

}  // namespace

WebView::WebView(WebViewOptions options) : options_(std::move(options)) {}

WebView::~WebView() = default;

// The latest failure replaces the user text of an earlier one. A non-empty error_ also makes a
// repeated Start() return false.
void WebView::Fail(const std::string& userText, const std::string& logText) {
  error_ = userText;
  Log::Error("web view: {}", logText);
}

bool WebView::Start() {
  if (started_) return error_.empty();
  // Set before the launch is tried, so a failed start is not attempted again by a later call.
  started_ = true;
  const std::string program = BrowserProcess::FindBrowser(options_.browser);
  if (program.empty()) {
    Fail("网页播放器未安装，无法打开网页",
         fmt::format("the browser {} is not installed; install it with: {}",
                     options_.browser.empty() ? "chromium-headless-shell" : options_.browser, kInstallHint));
    return false;
  }
  browser_ = std::make_unique<BrowserProcess>();
  if (!browser_->Start(program, options_.width, options_.height)) {
    Fail("网页播放器无法启动", browser_->ErrorText() + " (" + kInstallHint + " installs it)");
    browser_.reset();
    return false;
  }
  // Goes to the browser itself, as no page session exists yet. Handle() recognises the reply by
  // this id and goes on to attach to the page.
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
  requestedUrl_ = url;
  Log::Info("web view: load {:?}", url);
  Queue("Page.navigate", Json{{"url", url}}.dump());
  // A page takes no input before it has loaded and painted (the browser drops it): presses
  // wait for its load and the next frame after it.
  loading_ = true;
  // A load event already seen for an earlier page must not release input held for this one.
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
  // Messages are handled before the end is checked, so what the browser sent before exiting still
  // counts. The check on error_ keeps an earlier message and logs the end once.
  for (const std::string& message : browser_->Poll()) Handle(message);
  if (browser_->Ended() && error_.empty()) Fail("网页播放器已退出", "the browser ended unexpectedly");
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
  // With exceptions off, malformed text parses to a discarded value, which is not an object and so
  // takes the error path below.
  Json m = Json::parse(message, nullptr, false);
  if (!m.is_object()) {
    Log::Error("web view: the browser sent something that is not JSON ({} bytes)", message.size());
    return;
  }
  if (m.contains("id")) {
    const int id = m["id"].is_number_integer() ? m["id"].get<int>() : 0;
    // Done before the error check, so a refused command also frees the slot and the queue moves
    // on.
    if (id != 0 && id == inFlight_) {
      inFlight_ = 0;
      SendQueued();
    }
    if (m.contains("error")) {
      const std::string text = m["error"].value("message", std::string("unknown error"));
      Log::Error("web view: the browser refused request {}: {}", id, text);
      // Without a target or a session there is no page at all, so only these two refusals reach
      // the user; others are just logged.
      if (id == createId_ || id == attachId_) Fail("网页播放器无法启动", "no page: " + text);
      return;
    }
    const Json& result = m.contains("result") ? m["result"] : Json::object();
    if (id == createId_ && result.contains("targetId")) {
      // flatten lets the page's traffic share this connection, told apart by the sessionId that
      // Send() adds.
      attachId_ = Send("Target.attachToTarget",
                       Json{{"targetId", result["targetId"]}, {"flatten", true}}.dump(), /*browserLevel=*/true);
    } else if (id == attachId_ && result.contains("sessionId")) {
      sessionId_ = result["sessionId"].get<std::string>();
      // These bypass the queue, so events, page size and screencast are requested before any
      // queued load.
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
      // Must precede SendQueued(), which does nothing until it is set. Commands queued earlier
      // thus stay ahead of those the callbacks add.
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
    // The browser holds back further frames until earlier ones are acknowledged, so this comes
    // before any check of the data. The sessionId here is the frame's own number from the event,
    // not sessionId_.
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
    // Only noted here; held input is released by the next screencast frame.
    loadFired_ = true;
  } else if (method == "Page.frameNavigated") {
    const Json& frame = params.contains("frame") ? params["frame"] : Json::object();
    // A frame with a parentId is embedded in the page, so its address must not replace the page's
    // own.
    if (!frame.contains("parentId") && frame.contains("url") && frame["url"].is_string()) {
      pageUrl_ = frame["url"].get<std::string>();
    }
  } else if (method == "Target.detachedFromTarget" || method == "Inspector.targetCrashed") {
    // Closes the queue: later commands are kept but not sent.
    initialised_ = false;
    Fail("网页播放器已退出", "the page is gone (" + method + ")");
  }
}

}  // namespace mirel
