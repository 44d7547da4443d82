#pragma once
// The web view: a real browser page shown as a picture on the glasses. It drives Debian's
// chromium-headless-shell over the DevTools pipe (see BrowserProcess): one page of
// `width` x `height` CSS pixels, its frames sent by the browser's screencast (JPEG, decoded on a
// picture worker, the newest frame wins), clicks sent as mouse events, the user agent set by an
// override. The browser starts with Start() and ends with Stop() or with the web view. With
// `startOnLoad` (the portal's shared web view) it starts by itself when a page is loaded and
// stops by itself once about:blank has stood for `stopAfterBlankSeconds`, so the browser's
// processes run only while a web film plays; the user agent last set holds in every browser.
//
// Initialisation: Start() launches the browser and returns at once; the web view is initialised
// (IsInitialised(), the OnInitialised callbacks) once its page exists, which takes about a
// second. Loads, user agents and pointer events asked for before then are kept and sent in
// order when it is. When the browser is missing or cannot start, Start() fails, ErrorText()
// holds a short message for the user and the log says how to install it.
//
// Confinement (see BrowserProcess for the sandbox, the user and the memory cap). Every request
// the page makes is checked before it leaves (the DevTools Fetch domain): documents (the page
// and its frames) load only from the web player's host and the host of the address last asked
// for (LoadUrl: what the content server named); other requests go over http(s) only. Where the
// browser runs without its sandbox, nothing at all is loaded but from the web player's host,
// and LoadUrl refuses other hosts. Pop-ups and new windows are refused, and any page target
// that still appears beside ours is closed (target discovery).
//
// Failure. When the browser or its page dies (a crash, a page over the memory cap), ErrorText()
// says so, the frame is dropped and the failure callback runs; the next Start() starts a fresh
// browser.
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
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/image/PictureDecoder.h"
#include "platform/media/BrowserProcess.h"
#include "platform/media/FrameSource.h"

namespace mirel {

struct WebViewOptions {
  std::string browser;  // the program; empty: chromium-headless-shell found on the system
  int width = 1920;     // the page's size in CSS pixels (and its frames' size)
  int height = 1080;
  // The web player page's address (the WebViewIp setting): its host is always allowed, and it
  // is the only host an unsandboxed browser may load.
  std::string playerAddress;
  // The browser's profile folders (BrowserLaunch); empty: in the system's temporary folder.
  std::filesystem::path profileRoot;
  std::string user = "nobody";  // the browser's user when the portal runs as root
  int memoryMb = 1024;          // the cap of each browser process's writable memory; 0: none
  bool userNamespaces = true;   // false: as on a machine without them (tests)
  // LoadUrl of an address starts the browser when it does not run (and one that died afresh);
  // about:blank stopping it after the given time (seconds of the steady clock).
  bool startOnLoad = false;
  double stopAfterBlankSeconds = 3;
};

class WebView : public FrameSource {
 public:
  explicit WebView(WebViewOptions options = {});
  ~WebView() override;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Starts the browser; false when it is missing or cannot start (see ErrorText()). Once it
  // runs, a second call does nothing; after it has died, a call starts a fresh one.
  bool Start();
  // Ends the browser (if it runs) and forgets its page; the next Start, or with startOnLoad the
  // next LoadUrl of an address, starts a fresh one. A dead browser's message goes with it.
  void Stop();
  // Without a running browser: sets ErrorText() to the message for a missing browser when it is
  // not installed (and clears that message once it is), without starting it.
  void CheckInstalled();
  // True when the browser was started and has since died (or lost its page).
  bool Broken() const { return browser_ != nullptr && !error_.empty(); }
  // Called with the message for the user when a running browser or its page dies.
  void OnFailure(std::function<void(const std::string& userText)> callback) { onFailure_ = std::move(callback); }
  // The running browser (null before Start or when it could not start).
  const BrowserProcess* Browser() const { return browser_.get(); }
  // Requests refused by the confinement, and page targets closed as pop-ups.
  int RequestsBlocked() const { return requestsBlocked_; }
  int PopupsClosed() const { return popupsClosed_; }
  // "host:port" of an http(s) address, the host lowercased, the port its scheme's when absent;
  // empty when the address is not http(s).
  static std::string HostOf(const std::string& url);
  bool IsInitialised() const { return initialised_; }
  // Called once when the web view is initialised (at once when it already is).
  void OnInitialised(std::function<void()> callback);
  // The message for the user when the web view cannot work; empty while all is well.
  const std::string& ErrorText() const { return error_; }

  // Loads an http(s) address or about:blank; anything else (a local file, a script, a browser
  // page) is refused with false and logged. With startOnLoad an address starts the browser (false
  // when it cannot start, see ErrorText()), and about:blank with no browser running does nothing.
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
  void Died(const std::string& userText, const std::string& logText);
  void Mouse(const char* type, float x, float y);
  void DecodeFrame(std::string jpeg);
  void Reset();
  void OnRequestPaused(const nlohmann::json& params);
  void OnTargetCreated(const nlohmann::json& params);
  bool RequestAllowed(const std::string& url, const std::string& resourceType) const;

  WebViewOptions options_;
  std::unique_ptr<BrowserProcess> browser_;
  PictureDecoder decoder_{1};
  bool started_ = false;
  bool initialised_ = false;
  bool missing_ = false;  // error_ says the browser is not installed
  double blankSince_ = -1;  // steady-clock seconds since about:blank was asked for; -1: a page shows
  std::string error_;
  std::string sessionId_;
  int nextId_ = 1;
  std::function<void(const std::string&)> onFailure_;
  std::string playerHost_;
  std::string namedHost_;  // of the address last asked for
  std::string pageTarget_;
  std::unordered_set<int> fetchReplies_;  // ids of request verdicts not answered yet
  int requestsBlocked_ = 0;
  int popupsClosed_ = 0;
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
