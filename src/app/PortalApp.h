#pragma once
// The portal's wiring on an engine, without windows: the boot stage, then the main stage with
// every long-lived object of the portal, then the wait for a login.
//
//   PortalApp app(engine, folder, options);   // settings applied, host installed, boot stage built
//   ... engine.Step() ...                     // 1 s later the main stage loads by itself
//
// Boot stage: the boot screen with ActiveTavin (glasses display on, the main stage 1 s later).
// Main stage: first every long-lived object is created and registers as the single instance of
// its class (the raycaster and the touchpad recogniser, the panel stack with its return menu and
// login prompt, GameManager, HttpUtility on the CurlTransport pumped in the engine's completion
// phase, SDKManager with the desktop host, ObjectPool, the image cache, the shared highlight
// pictures, the avatar download, the debug console switch and the background colour); only then do the start steps run (GameManager: glasses display on;
// SDKManager: "InitFinish", to which the desktop host answers with its "Login"; the behaviours'
// Start in the next frame).
//
// The host's "Login" goes to the signed server login (LoginHandler::Login through HostLoginRetry,
// which sends it again with a back-off and a notice on the glasses until the server answers; or
// the options' replacement) with GameManager::DecodeLoginResult as its callback; a success asks for the
// avatar (AvatarHandler, DownloadAvatar) and the home data. When no login arrives within
// `loginWaitSeconds` of the main stage (the host's auto login is off, or a script never sends
// one), the login prompt shows.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/LoginResult.h"
#include "core/ProjectConfig.h"
#include "platform/media/MediaDevices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptPlayer.h"
#include "platform/files/DataFolder.h"
#include "platform/host/DesktopHost.h"
#include "platform/http/HttpSettings.h"
#include "platform/time/TaskOwner.h"
#include "services/AvatarLimits.h"
#include "imagecache/ImageCacheSettings.h"
#include "statusbar/GetWeather.h"

namespace mirel {

class CurlTransport;
class DownloadAvatar;
class LoadWebFile;
class NamedPictures;
class PageLoader;
class PortalAreas;
class PortalRoutes;
class PictureDecoder;
class SpriteCacheManager;
class SpriteMgr;
class DesktopDevice;
class BridgeShellHost;
class GameManager;
class HttpUtility;
class MirelRaycaster;
class ObjectPool;
class PreferenceStore;
class SDKManager;
class TouchCtrl;
class UIManager;
class UI_ReturnPanel;
class UI_BasePanel;
class UI_TouchPad;
class UI_MainPanel;
class GameManagerFunctionHooks;
class HostLoginRetry;
class NetWorkState;
class MessageToast;

using ServerLoginFn = std::function<void(const std::string& phone, std::function<void(const LoginResult&)> done)>;

struct PortalAppOptions {
  ProjectConfigOverrides config;       // the settings file's [content] and --server
  DesktopHostSettings host;            // serverBase is taken from the service head
  std::string hostPrivateKey = kDefaultHostPrivateKey;
  std::filesystem::path layoutsDir = std::filesystem::path(MIREL_ASSETS_DIR) / "layouts";
  // The host's time to deliver its login; none by then: the login prompt and form show.
  float loginWaitSeconds = 10.0f;
  ServerLoginFn serverLogin;           // empty: the signed server login (LoginHandler::ServerLogin)
  // The member service identity (settings; empty members keep the built-in defaults).
  std::string appId, signKey, clientId, clientSecret, nickname, userPicture;
  // The weather provider (empty members: the content server's stand-ins and their demo key).
  WeatherSettings weather;
  // The server whose answer stands for the internet (the network watch); empty: the content
  // server; "-": the machine's default route.
  std::string networkProbe;
  ImageCacheSettings imageCache;
  HttpSettings http;     // the transport's time-outs and limits
  AvatarLimits avatar;   // bounds of the avatar package
  size_t lyricMaxBytes = size_t{1} << 20;  // the largest lyric file read
  // Plays a short clip by name at a volume (the controls' focus sound); empty: silent.
  std::function<void(std::string_view clip, float volume)> playSound;
  // The video player's sound through an audio device (false in headless runs and tests).
  bool videoSound = true;
  // The player's demuxer cache ahead of and behind the playing position (MB).
  int videoCacheMb = 64;
  int videoBackCacheMb = 16;
  // The web view's browser: its user when the portal runs as root, its memory cap. Its player
  // address is the WebViewIp setting; its profiles go under the data folder's "BrowserProfiles".
  WebViewOptions web;
  // Shows the glasses window when the host asks for the glasses display (windowed runs); empty:
  // there is no window (headless), which the host notes once.
  std::function<void()> showGlassesWindow;
};

// What the main stage built, for the run loop and the tests (null before it loads).
struct MainStageParts {
  MirelRaycaster* raycaster = nullptr;
  TouchCtrl* touch = nullptr;
  UIManager* manager = nullptr;
  UI_ReturnPanel* returnMenu = nullptr;
  UI_BasePanel* loginPrompt = nullptr;
  UI_TouchPad* touchPad = nullptr;
  UI_MainPanel* home = nullptr;
  Node* pages = nullptr;  // parent of the pages
  Node* statusBar = nullptr;  // the clock and the weather, under the stack's TopUI
  MessageToast* toast = nullptr;
  NetWorkState* network = nullptr;
  GetWeather* weather = nullptr;
};

class PortalApp {
 public:
  PortalApp(Engine& engine, const DataFolder& folder, PortalAppOptions options);
  ~PortalApp();
  PortalApp(const PortalApp&) = delete;
  PortalApp& operator=(const PortalApp&) = delete;

  // False when the start could not go on (a setting was refused; logged).
  bool Ok() const { return ok_; }
  bool MainStageLoaded() const { return parts_.manager != nullptr; }
  const MainStageParts& Parts() const { return parts_; }
  DesktopHost& Host() { return *host_; }
  // The one video player (shared by the film preview and the movie screen) and the web view.
  MediaDevices& Media() { return *media_; }
  // The user chose to end the portal (the home page's exit confirmation): the run loop stops.
  bool QuitRequested() const;
  // The conditions of ScriptPlayer's awaits. Idle: the main stage is up, no host message is
  // waiting, no request is in flight, no picture is queued, loading or decoding and the avatar is
  // not loading. Otherwise
  // `pending` says what is still going on.
  bool Idle(std::string& pending) const;
  // The panel named `name` is on top of the panel stack; otherwise `pending` names the top.
  bool PanelOnTop(const std::string& name, std::string& pending) const;
  // The hook for ScriptPlayer's `host` lines.
  ScriptHookFn HostScriptHook() { return host_->ScriptHook(); }

 private:
  void LoadMainStage();
  void CreateLongLivedObjects();
  void RunStartSteps();
  void OnHostLogin(const TaskOwnerPtr& owner, const std::string& phone, std::function<void(const LoginResult&)> done);
  void WaitForLogin();
  void BuildStatusBar(Node* main, Node* topUI);
  void WireLoginForm();

  Engine& engine_;
  DataFolder folder_;
  PortalAppOptions options_;
  bool ok_ = true;
  bool loginArrived_ = false;
  TaskOwnerPtr life_ = std::make_shared<TaskOwner>();

  std::unique_ptr<CurlTransport> transport_;
  HookId pumpHook_ = 0;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<DesktopDevice> device_;
  std::unique_ptr<BridgeShellHost> shellHost_;
  std::unique_ptr<DesktopHost> host_;
  std::unique_ptr<GameManager> gameManager_;
  std::unique_ptr<HttpUtility> http_;
  std::unique_ptr<SDKManager> bridge_;
  std::unique_ptr<ObjectPool> pool_;
  std::unique_ptr<PictureDecoder> decoder_;
  std::unique_ptr<MediaDevices> media_;
  std::unique_ptr<SpriteCacheManager> images_;
  std::unique_ptr<NamedPictures> pictures_;
  std::unique_ptr<PageLoader> pages_;
  std::unique_ptr<PortalRoutes> routes_;
  std::unique_ptr<PortalAreas> areas_;
  std::unique_ptr<SpriteMgr> sprites_;
  std::unique_ptr<DownloadAvatar> avatar_;
  std::unique_ptr<LoadWebFile> files_;  // lyric and chapter downloads
  std::unique_ptr<HostLoginRetry> loginRetry_;  // the host's login, sent until the server answers
  NodeHandle boot_, bootPad_, main_, mainPad_;
  MainStageParts parts_;
};

}  // namespace mirel
