#pragma once
// The web view: a real browser page shown as a picture on the glasses. It drives Debian's
// chromium-headless-shell over the DevTools pipe (see BrowserProcess): one page of
// `width` x `height` CSS pixels, its frames sent by the browser's screencast (JPEG, decoded on a
// picture worker, the newest frame wins), clicks sent as mouse events, the user agent set by an
// override. The browser starts with Start(), lives as long as the web view and ends with it.
//
// Initialisation: Start() launches the browser and returns at once; the web view is initialised
// (IsInitialised(), the OnInitialised callbacks) once its page exists, which takes about a
// second. Loads, user agents and pointer events asked for before then are kept and sent in
// order when it is. When the browser is missing or cannot start, Start() fails, ErrorText()
// holds a short message for the user and the log says how to install it.
//
// Everything runs on the main thread: Pump() once per frame handles what the browser sent and
// delivers decoded frames; it never waits.
//
//   WebView web;
//   if (!web.Start()) ShowMessage(web.ErrorText());
//   web.SetUserAgent("Mozilla/5.0 ...");
//   web.LoadUrl("http://127.0.0.1:9715/index?video=film_005_01");
//   web.Click(0.5f, 0.5f);   // normalised, from the top-left

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/PictureDecoder.h"
#include "platform/media/BrowserProcess.h"
#include "platform/media/FrameSource.h"

namespace mirel {

struct WebViewOptions {
  std::string browser;  // the program; empty: chromium-headless-shell found on the system
  int width = 1920;     // the page's size in CSS pixels (and its frames' size)
  int height = 1080;
};

class WebView : public FrameSource {
 public:
  explicit WebView(WebViewOptions options = {});
  ~WebView() override;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Starts the browser (once); false when it is missing or cannot start (see ErrorText()).
  bool Start();
  bool IsInitialised() const { return initialised_; }
  // Called once when the web view is initialised (at once when it already is).
  void OnInitialised(std::function<void()> callback);
  // The message for the user when the web view cannot work; empty while all is well.
  const std::string& ErrorText() const { return error_; }

  // Loads an http(s) address or about:blank; anything else (a local file, a script, a browser
  // page) is refused with false and logged.
  bool LoadUrl(const std::string& url);
  static bool Loadable(const std::string& url);
  // The address last asked for (LoadUrl), and the one the page has reached.
  const std::string& RequestedUrl() const { return requestedUrl_; }
  const std::string& PageUrl() const { return pageUrl_; }
  void SetUserAgent(const std::string& userAgent);
  const std::string& UserAgent() const { return userAgent_; }

  // Pointer events at a normalised point of the page: x from the left, y from the top, each
  // clamped to 0..1 (1 is the last pixel). While a page is loading they wait for its load.
  void PointerDown(float x, float y);
  void PointerUp(float x, float y);
  // A pointer down followed at once by a pointer up at the same point.
  void Click(float x, float y) {
    PointerDown(x, y);
    PointerUp(x, y);
  }
  // The normalised page point under a point of the glasses (1920 x 1080, origin bottom-left):
  // x = px / 1920, y = 1 - py / 1080, each clamped to 0..1.
  static void FromGlassesPoint(float px, float py, float& x, float& y);
  // The page pixel of a normalised point, as sent to the browser.
  static void PagePoint(float x, float y, int width, int height, double& pageX, double& pageY);

  // Once per frame on the main thread.
  void Pump();

  PicturePtr Frame() const override { return frame_; }
  uint64_t FrameSerial() const override { return frameSerial_; }
  uint64_t FramesReceived() const { return framesReceived_; }

  // How to install the browser, for the log.
  static constexpr const char* kInstallHint = "apt-get install chromium-headless-shell";

 private:
  void Handle(const std::string& message);
  // A DevTools command; to the page's session unless `browserLevel`.
  int Send(const std::string& method, const std::string& paramsJson, bool browserLevel = false);
  void Queue(const std::string& method, const std::string& paramsJson);
  void SendQueued();
  void Fail(const std::string& userText, const std::string& logText);
  void Mouse(const char* type, float x, float y);
  void DecodeFrame(std::string jpeg);

  WebViewOptions options_;
  std::unique_ptr<BrowserProcess> browser_;
  PictureDecoder decoder_{1};
  bool started_ = false;
  bool initialised_ = false;
  std::string error_;
  std::string sessionId_;
  int nextId_ = 1;
  int createId_ = 0;
  int attachId_ = 0;
  // (method, params) of the page's commands, sent one at a time in order.
  std::deque<std::pair<std::string, std::string>> queued_;
  int inFlight_ = 0;  // the id of the one sent and not yet answered
  std::vector<std::function<void()>> onInitialised_;
  bool loading_ = false;                // a page was asked for and has not loaded yet
  bool loadFired_ = false;              // its load event came (input waits for a frame after it)
  std::vector<std::string> heldInput_;  // pointer events waiting for that load
  std::string requestedUrl_;
  std::string pageUrl_;
  std::string userAgent_;

  PicturePtr frame_;
  uint64_t frameSerial_ = 0;
  uint64_t framesReceived_ = 0;
  bool decoding_ = false;
  std::string newestJpeg_;  // a frame that arrived while another was being decoded
};

}  // namespace mirel
