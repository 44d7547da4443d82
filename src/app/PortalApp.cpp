#include "app/PortalApp.h"

#include "core/PortalContext.h"
#include "home/HomeArea.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/ActiveTavin.h"
#include "app/BootScreen.h"
#include "app/HostLoginRetry.h"
#include "app/PortalPages.h"
#include "app/PortalAreas.h"
#include "app/PortalRoutes.h"
#include "core/CallBackMgr.h"
#include "core/AppDataPath.h"
#include "core/DebugTool.h"
#include "core/DeviceIdentity.h"
#include "core/GameManager.h"
#include "core/GameManagerHooks.h"
#include "core/HttpUtility.h"
#include "core/Lodconfig.h"
#include "core/MessengerHelper.h"
#include "core/ObjectPool.h"
#include "controls/ControlBehaviours.h"
#include "controls/ControlHooks.h"
#include "core/SDKManager.h"
#include "focus/FocusBehaviours.h"
#include "input/InputBehaviours.h"
#include "input/MirelRaycaster.h"
#include "input/PhonePointerEvents.h"
#include "input/TouchCtrl.h"
#include "input/UI_TouchPad.h"
#include "platform/device/DesktopDevice.h"
#include "platform/image/NamedPictures.h"
#include "platform/image/PictureDecoder.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/Url.h"
#include "platform/log/Log.h"
#include "platform/log/SecretMask.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "services/AvatarHandler.h"
#include "services/DownloadAvatar.h"
#include "services/LoadWebFile.h"
#include "ktv/KtvBehaviours.h"
#include "ktv/KtvArea.h"
#include "playback/PlaybackBehaviours.h"
#include "shell/RouteTargets.h"
#include "services/LoginHandler.h"
#include "services/DataHandler_Record.h"
#include "services/PlayerHistory.h"
#include "services/UserRecordCtrl.h"
#include "services/SignHandler.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "shell/BridgeShellHost.h"
#include "home/HomeRequest.h"
#include "home/UI_MainPanel.h"
#include "platform/scene/LayoutLoader.h"
#include "services/BaseAsset.h"
#include "shell/PageLoader.h"
#include "shell/UIManager.h"
#include "shell/UI_BasePanel.h"
#include "home/UI_MainPanel.h"
#include "shell/UI_ReturnPanel.h"
#include "imagecache/SpriteCacheManager.h"
#include "imagecache/SpriteMgr.h"
#include "statusbar/MessageToast.h"
#include "statusbar/NetWorkState.h"
#include "statusbar/StatusBarBehaviours.h"
#include "statusbar/UI_TopState.h"
#include "statusbar/UI_WeatherIcon.h"
#include "user/UserArea.h"
#include "user/UserBehaviours.h"
#include "widgets/GifHelper.h"
#include "widgets/UI_Message.h"

namespace mirel {

namespace {

// A node that fills its parent.
Node* Fill(Node* parent, const char* name) {
  Node* n = Node::Create(name, parent);
  n->anchorMin = {0, 0};
  n->anchorMax = {1, 1};
  n->sizeDelta = {0, 0};
  return n;
}

// A part of the portal's own interface from its layout (phone/login_form, app/debug_console...)
// under `parent`; null when it does not load (logged by the loader).
Node* LoadPart(const std::filesystem::path& dir, const char* name, Node* parent, NamedPictures& pictures) {
  LayoutOptions options;
  options.pictures = [&pictures](const std::string& picture) { return pictures.Find(picture); };
  LayoutResult layout = LoadLayoutAsset(dir, name, parent, options);
  return layout ? layout.root : nullptr;
}

// The member service settings onto the login and signing services (empty: the default stays).
void ApplyLoginSettings(const PortalAppOptions& o) {
  auto set = [](std::string& target, const std::string& value) {
    if (!value.empty()) target = value;
  };
  set(SignHandler::appid, o.appId);
  set(SignHandler::key, o.signKey);
  set(LoginHandler::clientId, o.clientId);
  set(LoginHandler::clientSecret, o.clientSecret);
  set(LoginHandler::defaultNickname, o.nickname);
  set(LoginHandler::defaultUserPicture, o.userPicture);
}

// The address of the host's "PlayVideo". A host message from the phone carries a full address;
// the desktop host's scripts may name a path on the content server instead
// ("files/watch/demo_1.mp4"), which is joined to the service head.
std::string HostPlayAddress(const std::string& address) {
  const bool relative = !address.empty() && address.find("://") == std::string::npos && address.front() != '/';
  return relative ? ProjectConfig::ServiceHead() + "/" + address : address;
}

// Host and port of an http(s) address ("http://127.0.0.1:9991/x" -> 127.0.0.1, 9991).
bool HostAndPort(const std::string& url, std::string& host, uint16_t& port) {
  UrlParse parsed = ParseHttpUrl(url);
  if (!parsed) return false;
  host = parsed.url->BareHost();
  port = parsed.url->port;
  return true;
}

// The pictures of a folder under assets/ (the frame players' frames), in name order.
FramePictures FolderPictures(NamedPictures& pictures, const std::string& folder) {
  FramePictures frames;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(MIREL_ASSETS_DIR) / folder;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const auto& name : names)
    if (auto picture = pictures.Find(folder + "/" + name)) frames.push_back(std::move(picture));
  return frames;
}

}  // namespace

PortalApp::PortalApp(Engine& engine, const DataFolder& folder, PortalAppOptions options)
    : engine_(engine), folder_(folder), options_(std::move(options)) {
  // The configuration first: every service address derives from the service head, fixed at the
  // first request.
  ProjectConfig::RestoreDefaults();  // a fresh start: nothing of an earlier run in this process stays
  ProjectConfigProblems problems = ProjectConfig::ApplyOverrides(options_.config);
  if (!problems.Ok()) {
    ok_ = false;  // the run would not be the one asked for (another server, another mode)
    Log::Error("start: {} configuration value(s) refused: {}", problems.errors.size(), fmt::join(problems.errors, "; "));
  }
  Log::Info("start: content server {}{}", ProjectConfig::ServiceHead(), ProjectConfig::TestMode ? " (test mode)" : "");
  AppDataPath::Set(folder_);
  ApplyLoginSettings(options_);

  transport_ = std::make_unique<CurlTransport>(options_.http);
  decoder_ = std::make_unique<PictureDecoder>();
  // Network replies and decoded pictures are delivered in the engine's completions phase.
  MediaDevicesOptions media{.audio = options_.videoSound,
                            .web = options_.web,
                            .cacheMb = options_.videoCacheMb,
                            .backCacheMb = options_.videoBackCacheMb};
  media.web.playerAddress = ProjectConfig::WebViewIp;
  if (media.web.profileRoot.empty()) media.web.profileRoot = folder_.Root() / "BrowserProfiles";
  media_ = std::make_unique<MediaDevices>(std::move(media));
  PortalOf(engine_.Services()).media = media_.get();
  pumpHook_ = engine_.AddHook(HookKind::Completion,
                              [t = transport_.get(), d = decoder_.get(), m = media_.get()](float) {
                                t->Pump();
                                d->Pump();
                                m->Pump();  // the player's events and new frames, the web view's pages
                              });

  PreferenceOpenResult opened = PreferenceStore::Open(folder_.Root() / PreferenceStore::kFileName);
  if (opened.status != PreferenceOpenStatus::Opened && !opened.message.empty())
    Log::Error("start: preferences: {}", opened.message);
  prefs_ = std::move(opened.store);
  PlayerHistory::Attach(prefs_.get());
  // The films' resume points (loaded after each login) and the watch records waiting to be sent.
  UserRecordCtrl::Attach(prefs_.get());
  DataHandler_Record::Attach(prefs_.get());

  device_ = std::make_unique<DesktopDevice>();
  // The network watch asks whether the content server (or the configured probe) answers.
  if (options_.networkProbe != "-") {
    std::string host;
    uint16_t port = 0;
    const std::string target = options_.networkProbe.empty() ? ProjectConfig::ServiceHead() : options_.networkProbe;
    if (HostAndPort(target, host, port)) {
      device_->SetProbeTarget(host, port);
    } else {
      Log::Error("start: network probe {} is not an http address; the default route decides", target);
    }
  }
  shellHost_ = std::make_unique<BridgeShellHost>(&PortalOf(engine_.Services()), device_.get());

  DesktopHostSettings host = options_.host;
  host.serverBase = ProjectConfig::ServiceHead();
  host.privateKey = options_.hostPrivateKey;
  if (host.dataFolder.empty()) host.dataFolder = folder_.Root();
  SDKManager::PrivateKey = options_.hostPrivateKey;
  host_ = std::make_unique<DesktopHost>(std::move(host), *transport_);
  host_->AttachToEngine(engine_);
  if (options_.showGlassesWindow) host_->Activity().SetGlassesWindowHandler(options_.showGlassesWindow);

  // The boot stage.
  Scene& scene = engine_.GetScene();
  Node* boot = BootScreen::Build(scene);
  boot_ = boot->Handle();
  bootPad_ = scene.Root(Canvas::Phone).FindChild("TouchPad") ? scene.Root(Canvas::Phone).FindChild("TouchPad")->Handle()
                                                             : NodeHandle();
  auto* tavin = boot->AddComponent<ActiveTavin>();
  tavin->loadMainStage = [this] { LoadMainStage(); };
  Log::Info("start: boot stage");
}

PortalApp::~PortalApp() {
  // The scene's behaviours go first, while the objects they call still exist.
  for (NodeHandle* h : {&boot_, &bootPad_, &main_, &mainPad_})
    if (Node* n = h->Get()) n->Destroy();
  engine_.GetScene().FlushDestroyed();
  engine_.RemoveHook(pumpHook_);
  ControlHooks::Clear();
  PlayerHistory::Attach(nullptr);
  DataHandler_Record::Attach(nullptr);
  UserRecordCtrl::Attach(nullptr);
  areas_.reset();
  routes_.reset();
  // Nothing in the context outlives what it points at.
  engine_.Services().product.reset();
  avatar_.reset();
  images_.reset();
  sprites_.reset();
  bridge_.reset();
  pool_.reset();
  http_.reset();
  gameManager_.reset();
  host_.reset();
  // What the run stored (token, resume points, waiting watch records) made durable on disk.
  if (prefs_ && !prefs_->Save()) Log::Error("end: the preference store could not be flushed to disk");
  AppDataPath::Clear();
}

bool PortalApp::QuitRequested() const { return device_ && device_->QuitRequested(); }

bool PortalApp::Idle(std::string& pending) const {
  if (!MainStageLoaded()) {
    pending = "the main stage has not loaded yet";
    return false;
  }
  std::vector<std::string> busy;
  if (size_t n = host_->Activity().MessagesWaiting()) busy.push_back(fmt::format("{} host message(s) waiting", n));
  if (size_t n = transport_->Pending()) busy.push_back(fmt::format("{} request(s) in flight", n));
  if (images_) {
    if (size_t n = images_->QueuedCount()) busy.push_back(fmt::format("{} picture(s) queued", n));
    if (int n = images_->BusySlots()) busy.push_back(fmt::format("{} picture(s) loading", n));
  }
  if (size_t n = decoder_->Pending()) busy.push_back(fmt::format("{} picture(s) decoding", n));
  if (avatar_ && avatar_->Pending() > 0) busy.push_back("the avatar is loading");
  pending = fmt::format("{}", fmt::join(busy, ", "));
  return busy.empty();
}

bool PortalApp::PanelOnTop(const std::string& name, std::string& pending) const {
  UI_BasePanel* top = parts_.manager ? parts_.manager->Top() : nullptr;
  if (top && top->PanelName() == name) return true;
  pending = !parts_.manager ? "the main stage has not loaded yet"
            : top           ? fmt::format("{} is on top", top->PanelName())
                            : "the panel stack is empty";
  return false;
}

void PortalApp::LoadMainStage() {
  if (MainStageLoaded()) return;
  if (Node* boot = boot_.Get()) boot->Destroy();
  CreateLongLivedObjects();
  RunStartSteps();
  WaitForLogin();
}

void PortalApp::CreateLongLivedObjects() {
  Scene& scene = engine_.GetScene();
  // The behaviour classes the layouts name, then the pictures they show.
  RegisterInputBehaviours();
  RegisterControlBehaviours();
  RegisterFocusBehaviours();
  RegisterKtvBehaviours();
  RegisterPlaybackBehaviours();
  RegisterStatusBarBehaviours();
  RegisterUserBehaviours();
  pictures_ = std::make_unique<NamedPictures>(std::vector<std::filesystem::path>{MIREL_ASSETS_DIR});
  GifHelper::FrameLoader = [p = pictures_.get()](const std::string& folder) { return FolderPictures(*p, folder); };
  ControlHooks::PlaySound = options_.playSound;
  // A fiction tile makes its fiction the one being read, at the chapter read last.
  ControlHooks::SetCurrentRead = [](const std::string& contentId) {
    PlayerHistory::currentRead = {contentId, PlayerHistory::GetReadHistory(contentId)};
  };
  Node* main = Fill(&scene.Root(Canvas::Glasses), "Main");
  main_ = main->Handle();
  // The keeper of the event bus, first under the main stage: when the portal shuts down it empties
  // the bus, so no listener outlives its page.
  Node::Create("MessengerHelper", main)->AddComponent<MessengerHelper>();

  Node* background = Fill(main, "Background");
  background->AddComponent<Image>()->color = Color::Black();
  background->AddComponent<Lodconfig>();

  // The user's avatar model lands here (SetAvatar): behind the pages, small, in the margin of
  // the lower right corner, clear of the pages' content.
  // SetAvatar turns the model half about the vertical axis for a camera that looks at it from
  // behind; this flat scene has no such camera, so the root turns it back the right way round.
  Node* avatarRoot = Node::Create("Avatar", main);
  avatarRoot->anchorMin = avatarRoot->anchorMax = {0.955f, 0.1f};
  avatarRoot->localScale = {0.15f, 0.15f, 0.15f};
  avatarRoot->localRotation = {0, 180, 0};

  Node* rayNode = Node::Create("Raycaster", main);
  rayNode->SetActive(false);
  parts_.raycaster = rayNode->AddComponent<MirelRaycaster>();
  parts_.raycaster->IsLockScreen = ProjectConfig::InitialInputMode == InputMode::Focus;
  rayNode->SetActive(true);

  // The panel stack: its host is set before it wakes, so keeping the screen awake reaches the
  // device.
  Node* ui = Fill(main, "UIRoot");
  ui->SetActive(false);
  parts_.manager = ui->AddComponent<UIManager>();
  parts_.manager->SetHost(shellHost_.get());
  parts_.pages = Fill(ui, "Pages");
  Node* topUI = Fill(ui, "TopUI");  // the status bar's place
  parts_.manager->TopUI = NodeRef(topUI);
  parts_.manager->Root_NormalPanel = NodeRef(parts_.pages);
  // Every kept page of the table, hidden: the home page (until the home records arrive after
  // the login) among the pages, the return menu and the login prompt over them.
  pages_ = std::make_unique<PageLoader>(PortalPages(), options_.layoutsDir,
                                        [p = pictures_.get()](const std::string& name) { return p->Find(name); });
  pages_->SetParents(parts_.pages, ui);
  if (!pages_->LoadKept(parts_.manager))
    Log::Error("main stage: the pages under {} did not all load", options_.layoutsDir.string());
  parts_.manager->SetPages(pages_.get());
  PortalOf(engine_.Services()).pages = pages_.get();
  parts_.returnMenu = parts_.manager->M_ReturnPanel.Get();
  parts_.loginPrompt = parts_.manager->tipLoginPanel.Get();
  parts_.home = pages_->Loaded("home") ? pages_->Loaded("home")->GetNode().GetComponent<UI_MainPanel>() : nullptr;
  // Records, category and ordering buttons clicked anywhere go to the stack's content routing
  // through their registry slots; each kind's route opens its pages.
  routes_ = std::make_unique<PortalRoutes>(*parts_.manager);
  routes_->Ktv().lyricWorker = decoder_.get();  // lyric files are read and parsed off the frame
  routes_->Ktv().lyricMaxBytes = options_.lyricMaxBytes;
  // Each fill of the home page counts a view of this device at the content server.
  HomeArea* homeArea = PortalOf(engine_.Services()).Area<HomeArea>();
  if (homeArea) {
    homeArea->reports.homePageViewContent = [this, prefs = prefs_.get()] {
      DataHeader_NewKTV::HomePageViewContent(life_, DeviceIdentity::Get(*prefs));
    };
  }
  // The areas, the front doors of the page folders (before the login form, which finds its area
  // when it wakes).
  areas_ = std::make_unique<PortalAreas>(PortalOf(engine_.Services()), *parts_.manager);

  BuildStatusBar(main, topUI);

  BehaviourRegistry::Register<DebugTool>();
  if (!LoadPart(options_.layoutsDir, "app/debug_console", main, *pictures_))
    Log::Error("main stage: the debug console did not load");

  // The phone: the touchpad screen (the boot stage's, kept) with the login form, and the
  // touchpad recogniser.
  Node* pad = bootPad_.Get();
  if (!pad) {
    pad = Fill(&scene.Root(Canvas::Phone), "TouchPad");
    bootPad_ = pad->Handle();
  }
  // The login form: the phone number, the SMS code, "get code" with its count-down, login and
  // cancel; shown only when a login is needed.
  Node* form = LoadPart(options_.layoutsDir, "phone/login_form", pad, *pictures_);
  Node* marker = LoadPart(options_.layoutsDir, "phone/touch_marker", pad, *pictures_);
  if (!form || !marker) Log::Error("main stage: the phone's login form or touch marker did not load");
  parts_.touchPad = pad->AddComponent<UI_TouchPad>();
  parts_.touchPad->LoginPanel = NodeRef(form);
  parts_.manager->M_TouchPad = parts_.touchPad;
  parts_.touchPad->touchPoint = NodeRef(marker);
  // The lock screen the video controls raise after idle time (hidden until then).
  if (Node* lock = LoadPart(options_.layoutsDir, "phone/lock_screen", pad, *pictures_)) {
    parts_.touchPad->lockScreenPanel = NodeRef(lock);
  } else {
    Log::Error("main stage: the phone's lock screen did not load");
  }
  Node* touchNode = Node::Create("TouchCtrl", &scene.Root(Canvas::Phone));
  mainPad_ = touchNode->Handle();
  parts_.touch = touchNode->AddComponent<TouchCtrl>();
  // Controls on the phone's own screen (the login form's buttons) get the pointer operations.
  touchNode->AddComponent<PhonePointerEvents>();

  // The cursor of cursor mode: it asks the panel stack for the touchpad screen when it starts,
  // counts the displays through the device and draws the cursor picture.
  MirelRaycaster* ray = parts_.raycaster;
  ray->ShowTouchPad = [portal = &PortalOf(engine_.Services())] {
    if (portal->stack) portal->stack->ShowTouchPad();
  };
  ray->DisplayCountSource = [d = device_.get()] { return d->DisplayCount(); };
  ray->M_TouchPad = parts_.touchPad;
  ray->Pictures = pictures_.get();

  ui->SetActive(true);

  auto hooks = std::make_unique<GameManagerFunctionHooks>();
  UIManager::FillGameManagerHooks(*hooks, PortalOf(engine_.Services()));
  if (homeArea) FillHomeRequestHook(*hooks, *homeArea);
  hooks->showLoginPanel = [show = hooks->showLoginPanel] {
    Log::Info("login: login prompt shown");
    show();
  };
  hooks->onLoginSuccess = [this, done = hooks->onLoginSuccess] {
    if (GameManager::Instance && GameManager::Instance->M_User) {
      const UserInfo& user = *GameManager::Instance->M_User;
      Log::Info("login: logged in as {} (id {})", MaskIdentity(user.M_Name), user.M_Id);
    }
    if (done) done();
    // The server answers now: a weather chain that ran out of attempts while it did not (its
    // stand-ins are the server's) runs again.
    if (parts_.weather) parts_.weather->Resume();
  };
  hooks->setLoginError = [portal = &PortalOf(engine_.Services())](const std::string& info) {
    if (UserArea* user = portal->Area<UserArea>()) {
      user->ShowLoginError(info);
    } else {
      Log::Error("login: no user area to show \"{}\" on the login form", info);
    }
  };
  hooks->requestAvatar = [](const TaskOwnerPtr& owner, std::function<void(Node*)> place) {
    AvatarHandler::GetAvatarInfo(owner, std::move(place));
  };
  // After each login: the resume points from the store, then the watch records that earlier
  // failed (or an earlier run left) for this user.
  hooks->loadLocalRecords = [] {
    UserRecordCtrl::LoadLocalRecords();
    DataHandler_Record::SendWaitingRecords();
  };
  hooks->quitApplication = [d = device_.get()] {
    Log::Info("quit: the user ended the portal");
    d->Quit();
  };
  gameManager_ = std::make_unique<GameManager>(*prefs_, std::move(hooks));
  gameManager_->testRoot = avatarRoot->Handle();
  http_ = std::make_unique<HttpUtility>(*transport_, *prefs_);
  SDKManagerHooks bridgeHooks;
  bridgeHooks.serverLogin = [this](const TaskOwnerPtr& owner, const std::string& phone,
                                   std::function<void(const LoginResult&)> done) {
    OnHostLogin(owner, phone, std::move(done));
  };
  // The host's "PlayVideo": the movie screen plays the address.
  bridgeHooks.playUrl = [this](const std::string& address) {
    if (UIManager* stack = PortalOf(engine_.Services()).stack) stack->PlayUrl(HostPlayAddress(address));
  };
  bridge_ = std::make_unique<SDKManager>(*transport_, std::move(bridgeHooks));
  bridge_->AttachToEngine(engine_);
  pool_ = std::make_unique<ObjectPool>();
  images_ = std::make_unique<SpriteCacheManager>(*transport_, *decoder_, folder_.Root(), options_.imageCache);
  images_->Attach(engine_);
  sprites_ = std::make_unique<SpriteMgr>();
  if (!sprites_->Load(*pictures_)) Log::Error("main stage: the highlight pictures under assets/ui did not all load");
  avatar_ = std::make_unique<DownloadAvatar>(*transport_, folder_.Root(), decoder_.get(), options_.avatar);
  avatar_->SetSceneRoot(avatarRoot);
  files_ = std::make_unique<LoadWebFile>(*transport_, folder_.Root());
  // What the pages reach through their scene.
  PortalContext& portal = PortalOf(engine_.Services());
  portal.game = gameManager_.get();
  portal.http = http_.get();
  portal.host = bridge_.get();
  portal.images = images_.get();
  portal.files = files_.get();
  portal.bus = engine_.Services().bus;
  Log::Info("main stage: GameManager, UIManager, HttpUtility, SDKManager, ObjectPool, SpriteCacheManager, "
            "SpriteMgr, DownloadAvatar, LoadWebFile, MirelRaycaster and TouchCtrl registered");
}

void PortalApp::BuildStatusBar(Node* main, Node* topUI) {
  // The weather source first, so the widget finds it when it starts.
  Node* weatherNode = Node::Create("GetWeather", main);
  weatherNode->SetActive(false);
  parts_.weather = weatherNode->AddComponent<GetWeather>();
  WeatherSettings w = options_.weather;
  const std::string head = ProjectConfig::ServiceHead();
  if (w.ipURL.empty()) w.ipURL = head + "/weather/ip";
  if (w.cityURL.empty()) w.cityURL = head + "/weather/v3/ip?";
  if (w.weatherURL.empty()) w.weatherURL = head + "/weather/v3/weather/weatherInfo?";
  if (w.key.empty()) w.key = "6d1f0e4b2a9c47d38e5b0a1c2d3e4f5a";  // the stand-ins take any well-formed key
  parts_.weather->Configure(w);
  weatherNode->SetActive(true);

  // The clock and the weather in the strip at the top (hidden with TopUI on full-screen pages).
  parts_.statusBar = LoadPart(options_.layoutsDir, "status/top_state", topUI, *pictures_);
  if (!parts_.statusBar) Log::Error("main stage: the status bar did not load");

  // The message toast over everything of the main stage, and the network watch that uses it.
  Node* toastRoot = LoadPart(options_.layoutsDir, "status/toast", main, *pictures_);
  parts_.toast = toastRoot ? toastRoot->GetComponent<MessageToast>() : nullptr;
  if (!parts_.toast) Log::Error("main stage: the message toast did not load");
  Node* watch = Node::Create("NetWorkState", main);
  watch->SetActive(false);
  parts_.network = watch->AddComponent<NetWorkState>();
  parts_.network->device = device_.get();
  parts_.network->toast = Ref<MessageToast>(parts_.toast);
  watch->SetActive(true);

  // The carousel messages, asked for once at start.
  Node::Create("UI_Message", main)->AddComponent<UI_Message>();
}

void PortalApp::RunStartSteps() {
  Log::Info("main stage: start steps");
  gameManager_->Start();  // glasses display on
  bridge_->Start();       // "InitFinish"; the host answers with its login
}

void PortalApp::OnHostLogin(const TaskOwnerPtr& owner, const std::string& phone,
                            std::function<void(const LoginResult&)> done) {
  loginArrived_ = true;
  Log::Info("login: the host's login for {} arrived", MaskIdentity(phone));
  if (options_.serverLogin) {
    options_.serverLogin(phone, std::move(done));
  } else {
    if (!loginRetry_) {
      loginRetry_ = std::make_unique<HostLoginRetry>(engine_.Services().timers);
      if (parts_.manager) loginRetry_->SetNoticeParent(&parts_.manager->GetNode());
    }
    loginRetry_->Start(owner, phone, std::move(done));
  }
}

void PortalApp::WaitForLogin() {
  TimerService* timers = engine_.Services().timers;
  if (!timers) return;
  timers->After(life_, options_.loginWaitSeconds, [this] {
    if (loginArrived_ || !parts_.manager) return;
    if (GameManager::Instance && GameManager::Instance->IsLogined()) return;
    if (parts_.manager->LoginPromptShown()) return;
    Log::Info("login: no login from the host within {} s; login prompt shown", options_.loginWaitSeconds);
    parts_.manager->ShowLoginPanel();
  });
}

}  // namespace mirel
