// The portal's wiring end to end, headless: the boot stage, the main stage and the wait for a
// login, driven by gesture scripts on the engine's manual clock and read back from scene dumps.

#include "app/PortalApp.h"

#include <gtest/gtest.h>

#include "core/PortalContext.h"

#include "support/StepUntil.h"
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <fstream>
#include <tuple>
#include <nlohmann/json.hpp>

#include "app/Portal.h"
#include "controls/ControlHooks.h"
#include "core/DebugTool.h"
#include "core/GameManager.h"
#include "core/HttpUtility.h"
#include "core/ObjectPool.h"
#include "core/SDKManager.h"
#include "input/MirelRaycaster.h"
#include "input/TouchCtrl.h"
#include "input/UI_TouchPad.h"
#include "home/UI_MainPanel.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/SceneDump.h"
#include "services/PlayerHistory.h"
#include "shell/UIManager.h"
#include "shell/UI_BasePanel.h"

namespace mirel {
namespace {

// The dump entry of the node named `name` (the first one in draw order), or null.
const nlohmann::ordered_json* Entry(const nlohmann::ordered_json& dump, const std::string& name) {
  // The returned pointer points into the dump, so the dump must outlive it. Each entry needs a
  // name, since indexing a const JSON object does not add a missing key.
  for (const auto& e : dump)
    if (e["name"] == name) return &e;
  return nullptr;
}

// False both for a hidden node and for one that is not in the dump; where a test demands absence
// it compares Entry with null instead.
bool Shown(const nlohmann::ordered_json& dump, const std::string& name) {
  const auto* e = Entry(dump, name);
  return e && (*e)["activeInHierarchy"].get<bool>();
}

// Gives each test an empty data directory and resets the static state that would carry over from
// one portal to the next. The tests build a PortalApp on their own Engine and step it by hand,
// except the first, which goes through Portal::Run.
class PortalAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before a test body creates an engine, so SDL picks drivers that need neither a display
    // nor a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // The process id keeps test processes that run side by side out of each other's files;
    // removing the directory clears what an earlier run with the same id left.
    dir_ = std::filesystem::temp_directory_path() / ("mirel-app-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    SDKManager::UserId.clear();
  }
  void TearDown() override {
    // These settings are static and outlive the test, so they are put back before the directory
    // goes.
    Log::SetFile("");
    SDKManager::UserId.clear();
    ProjectConfig::RestoreDefaults();
    std::filesystem::remove_all(dir_);
  }

  DataFolder Folder() {
    auto folder = DataFolder::Open(dir_ / "data");
    // EXPECT is used because gtest's ASSERT macros can only return from void functions. A second
    // call opens the same directory again, as the windowed and headless passes do.
    EXPECT_TRUE(folder) << folder.Error();
    return folder.Value();
  }

  // A portal that waits for no login, stepped through its boot stage to the main stage.
  std::unique_ptr<PortalApp> MainStage(Engine& engine) {
    PortalAppOptions options;
    options.host.autoLogin = HostAutoLogin::Never;
    auto app = std::make_unique<PortalApp>(engine, Folder(), options);
    // 70 steps of 1/60 s are about 1.17 s, just past the one-second boot stage. The loop also ends
    // if the stage never loads, so callers assert MainStageLoaded().
    for (int i = 0; i < 70 && !app->MainStageLoaded(); ++i) engine.Step(1.0f / 60);
    return app;
  }

  std::filesystem::path dir_;
};

TEST_F(PortalAppTest, AHeadlessRunWithoutALoginShowsTheLoginPromptAfterTheBootStage) {
  // The directory was only removed in SetUp, and the stream below does not create it.
  std::filesystem::create_directories(dir_);
  // The first dump falls at 0.5 s, inside the boot stage. The second falls at 2.5 s, after one
  // second of boot and one second of waiting for a login. The temporary stream closes at the end
  // of this statement, so the script is complete before Run reads it.
  std::ofstream(dir_ / "start.txt") << "wait 0.5\ndump boot\nwait 2\ndump waiting\n";
  Settings s;
  s.dataFolder = dir_ / "data";
  s.headless = true;
  s.renderer = RendererChoice::Software;
  s.sound = false;
  s.fps = 10;  // few frames to draw: the script's times are in seconds
  s.phoneSize = {540, 1170};
  s.script = dir_ / "start.txt";
  s.screenshots = dir_ / "shots";
  s.hostAutoLogin = HostAutoLogin::Never;
  s.hostLoginWaitSeconds = 1;
  s.serverUrl = "http://127.0.0.1:9";  // nothing listens: no request may be needed to get here
  s.serverGiven = true;
  LogCapture log;
  ASSERT_EQ(Portal::Run(s), 0);

  auto read = [&](const char* file) {
    std::ifstream in(dir_ / "shots" / file);
    // With exceptions off, a missing or malformed file gives a discarded value, which the
    // assertion below reports instead of a throw.
    return nlohmann::ordered_json::parse(in, nullptr, false);
  };
  auto boot = read("boot-glasses.json");
  auto waiting = read("waiting-glasses.json");
  auto phone = read("waiting-phone.json");
  ASSERT_FALSE(boot.is_discarded() || waiting.is_discarded() || phone.is_discarded());
  EXPECT_TRUE(Shown(boot, "Boot")) << "the boot screen for the first second";
  EXPECT_EQ(Entry(boot, "Main"), nullptr) << "the main stage loads 1 s after the boot stage";
  EXPECT_EQ(Entry(waiting, "Boot"), nullptr);
  EXPECT_TRUE(Shown(waiting, "TipLoginPanel"));
  EXPECT_FALSE(Shown(waiting, "ReturnPanel"));
  EXPECT_TRUE(Shown(phone, "LoginForm")) << "the phone shows the login form with the prompt";

  for (const char* line : {"start: content server http://127.0.0.1:9", "boot: glasses display on",
                           "boot: loading the main stage", "main stage: start steps", "InitFinish",
                           "login: no login from the host within 1 s; login prompt shown",
                           "暂无消息显示!"})  // the carousel messages could not be asked for
    EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
  // The only errors are those of the start-up requests (the weather, the carousel messages) that
  // find nothing listening.
  for (const LogLine& line : log.Lines()) {
    if (line.level != LogLevel::Error) continue;
    // find(...) == 0 means the line starts with that text; a match further in does not excuse an
    // error.
    const bool startRequest = line.text.find("HttpUtility: http://127.0.0.1:9/") == 0 ||
                              line.text.find("未获取到IP地址!") == 0 || line.text.find("轮播消息") == 0;
    EXPECT_TRUE(startRequest) << line.text;
  }
}

TEST_F(PortalAppTest, TheHostsActiveGlassShowsTheGlassesWindowWhereThereIsOne_HeadlessItSaysThereIsNone) {
  for (const bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "headless");
    Engine engine;
    LogCapture log;
    int shown = 0;
    PortalAppOptions options;
    options.host.autoLogin = HostAutoLogin::Never;
    // In the headless pass the callback stays empty, and the portal is expected to log that
    // instead of calling it.
    if (windowed) options.showGlassesWindow = [&] { ++shown; };
    auto app = std::make_unique<PortalApp>(engine, Folder(), options);
    ASSERT_TRUE(StepEngineUntil(engine, [&] { return app->MainStageLoaded(); }));
    // Only whether the window was shown matters, so more than one call is accepted.
    EXPECT_EQ(shown > 0, windowed);
    EXPECT_EQ(log.Contains("headless"), !windowed);
  }
}

TEST_F(PortalAppTest, EveryLongLivedObjectIsRegisteredBeforeAnyStartStepRuns) {
  Engine engine;
  PortalAppOptions options;
  options.host.autoLogin = HostAutoLogin::Never;
  LogCapture log;
  PortalApp app(engine, Folder(), options);
  // The constructor only begins the boot stage; the main stage needs frames to pass.
  EXPECT_FALSE(app.MainStageLoaded());
  for (int i = 0; i < 70 && !app.MainStageLoaded(); ++i) engine.Step(1.0f / 60);
  ASSERT_TRUE(app.MainStageLoaded());

  EXPECT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(PortalOf(engine.Services()).stack, app.Parts().manager);
  EXPECT_NE(HttpUtility::Instance, nullptr);
  EXPECT_NE(SDKManager::Instance, nullptr);
  EXPECT_NE(ObjectPool::ObjectInstance, nullptr);
  // The static instances must be the very objects this portal built, not ones left by an earlier
  // test.
  EXPECT_EQ(MirelRaycaster::Instance, app.Parts().raycaster);
  EXPECT_EQ(TouchCtrl::Instance, app.Parts().touch);
  EXPECT_TRUE(app.Parts().raycaster->IsLockScreen) << "the portal starts in focus mode";
  // The pages cover exactly the glasses display, and the touchpad the phone's.
  const Rect pages = app.Parts().pages->WorldRect();
  // The tuples compare all four numbers of a rectangle at once.
  EXPECT_EQ(std::make_tuple(pages.x, pages.y, pages.width, pages.height), std::make_tuple(0.f, 0.f, 1920.f, 1080.f));
  const Rect phone = engine.GetScene().Root(Canvas::Phone).WorldRect();
  const Rect pad = app.Parts().touchPad->GetNode().WorldRect();
  EXPECT_EQ(std::make_tuple(pad.x, pad.y, pad.width, pad.height),
            std::make_tuple(phone.x, phone.y, phone.width, phone.height));
  // The registrations are logged before the first start step.
  auto lines = log.Lines();
  // Gives the index of the first line containing the text, or -1 if there is none.
  auto at = [&](std::string_view text) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(text) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  // Asserted first because a missing line gives -1, which would pass the "less than" check below.
  // Once this index is known to be 0 or more, a missing later line fails its own comparison.
  ASSERT_GE(at("registered"), 0);
  EXPECT_LT(at("registered"), at("main stage: start steps"));
  EXPECT_LT(at("main stage: start steps"), at("InitFinish"));
}

TEST_F(PortalAppTest, ShuttingDownEmptiesTheEventBus) {
  Engine engine;
  {
    // The inner scope destroys the portal while the engine lives on, so the bus can still be asked
    // afterwards.
    std::unique_ptr<PortalApp> app = MainStage(engine);
    ASSERT_TRUE(app->MainStageLoaded());
    // The test adds this listener and never removes it, so it can only vanish if the whole bus is
    // emptied.
    engine.Bus().AddListener("LeftBehind", [] {});
    ASSERT_TRUE(engine.Bus().HasListeners("LeftBehind"));
  }
  EXPECT_FALSE(engine.Bus().HasListeners("LeftBehind")) << "the bus keeper empties the bus at shut-down";
}

TEST_F(PortalAppTest, AFictionTileTakesTheReadingPositionKeptOnTheDevice) {
  Engine engine;
  std::unique_ptr<PortalApp> app = MainStage(engine);
  ASSERT_TRUE(app->MainStageLoaded());
  // Stores chapter position 4 under id 12, so one id has a kept position and the other, 30, has
  // none.
  PlayerHistory::currentRead = {"12", 4};
  PlayerHistory::SetReadHistory();
  ASSERT_TRUE(ControlHooks::CurrentRead("12")) << "the hook is wired";
  EXPECT_EQ(PlayerHistory::currentRead, (std::pair<std::string, int>{"12", 4}));
  ASSERT_TRUE(ControlHooks::CurrentRead("30"));
  EXPECT_EQ(PlayerHistory::currentRead, (std::pair<std::string, int>{"30", -1})) << "never read: -1";
  // currentRead is static, so it is put back to "nothing read" for the tests that follow.
  PlayerHistory::currentRead = {"", -1};
}

// The portal's own small parts come from their layouts: the phone's login form and touch marker
// under the touchpad, the debug console switch on the glasses; the pages from the page table.
TEST_F(PortalAppTest, ThePortalsOwnPartsAndPagesComeFromTheirLayouts) {
  Engine engine;
  PortalAppOptions options;
  options.host.autoLogin = HostAutoLogin::Never;
  LogCapture log;
  PortalApp app(engine, Folder(), options);
  for (int i = 0; i < 70 && !app.MainStageLoaded(); ++i) engine.Step(1.0f / 60);
  ASSERT_TRUE(app.MainStageLoaded());
  UI_TouchPad* pad = app.Parts().touchPad;
  // Both handles are dereferenced below, so an unresolved one must end the test here.
  ASSERT_TRUE(pad->LoginPanel && pad->touchPoint);
  EXPECT_EQ(pad->LoginPanel->Parent(), &pad->GetNode());
  EXPECT_FALSE(pad->LoginPanel->ActiveSelf()) << "the login form waits hidden";
  auto* marker = pad->touchPoint->GetComponent<Image>();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->sprite) << "the touch marker's picture is resolved";
  // The marker lies over the touchpad and must not catch the touches meant for it.
  EXPECT_FALSE(marker->raycastTarget);
  Node* debug = engine.GetScene().Root(Canvas::Glasses).FindChild("Main/DebugTool");
  ASSERT_NE(debug, nullptr);
  EXPECT_NE(debug->GetComponent<DebugTool>(), nullptr);
  ASSERT_NE(debug->FindChild("Console"), nullptr);
  EXPECT_FALSE(debug->FindChild("Console")->ActiveSelf()) << "LogState:0 keeps the console hidden";
  // The table's kept pages are in place and hidden.
  ASSERT_TRUE(app.Parts().home && app.Parts().returnMenu && app.Parts().loginPrompt);
  // The manager's first page and the portal's home part must be one object, or the manager would
  // show a page that the portal does not fill.
  EXPECT_EQ(app.Parts().manager->mainPanel.Get(), app.Parts().home);
  EXPECT_EQ(app.Parts().home->GetNode().Parent(), app.Parts().pages);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PortalAppTest, InCursorModeTheCursorShowsTwoSecondsAfterTheStartWithItsPicture) {
  Engine engine;
  PortalAppOptions options;
  options.host.autoLogin = HostAutoLogin::Never;
  options.config.initialInputMode = "cursor";
  PortalApp app(engine, Folder(), options);
  for (int i = 0; i < 70 && !app.MainStageLoaded(); ++i) engine.Step(1.0f / 60);
  ASSERT_TRUE(app.MainStageLoaded());
  MirelRaycaster* ray = app.Parts().raycaster;
  EXPECT_FALSE(ray->IsLockScreen);
  // 150 steps of 1/60 s make 2.5 s, which passes the two-second delay with half a second to spare.
  for (int i = 0; i < 150; ++i) engine.Step(1.0f / 60);
  Node* cursor = ray->NewCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_TRUE(cursor->ActiveInHierarchy());
  auto* image = cursor->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->sprite) << "the cursor picture is drawn";
  // Its parent is the glasses root itself, not the pages node, so a change of page does not hide
  // the cursor.
  EXPECT_EQ(cursor->Parent(), &engine.GetScene().Root(Canvas::Glasses)) << "front-most on the glasses";
}

// The home panel and one page above it, as the content pages will push them.
class PortalAppStackTest : public PortalAppTest {
 protected:
  // Builds the portal and connects the script player to it; a test calls this before Play or
  // AddPanel, which need app_ and the hooks.
  void Start() {
    options_.host.autoLogin = HostAutoLogin::Never;
    options_.loginWaitSeconds = 1;
    // Stands in for the server: it notes the phone number and answers success before returning, so
    // a login needs no network and no waiting.
    options_.serverLogin = [this](const std::string& phone, std::function<void(const LoginResult&)> done) {
      logins_.push_back(phone);
      LoginResult ok;
      ok.result = true;
      ok.user.M_Id = "7";
      ok.user.M_Name = "Tester";
      ok.user.M_Token = "token-7";
      done(ok);
    };
    app_ = std::make_unique<PortalApp>(engine_, Folder(), options_);
    // The host hook comes from the portal, so the portal must exist by now; the hooks must be in
    // place before a script is played.
    player_.SetHook(ScriptHook::Host, app_->HostScriptHook());
    player_.SetHook(ScriptHook::Dump, [this](const std::string& name, const auto&) {
      // Keeps the glasses scene in memory under the script's dump name; a repeated name replaces
      // the earlier dump.
      dumps_[name] = DumpScene(engine_.GetScene(), Canvas::Glasses);
    });
  }

  UI_BasePanel* AddPanel(const char* name) {
    Node* node = Node::Create(name, app_->Parts().pages);
    // Created hidden under the pages node, so nothing appears until ShowPanel puts it on the
    // stack.
    node->SetActive(false);
    return node->AddComponent<UI_BasePanel>();
  }

  void Play(const char* script) {
    // A failed ASSERT here returns from Play only, so the test that called it carries on.
    ASSERT_TRUE(player_.LoadText(script, "test script")) << player_.LastError();
    player_.Play();
  }

  // The order of these members matters: player_ is built from engine_, and destruction runs
  // backwards, so the player and the portal go before the engine they use.
  Engine engine_;
  PortalAppOptions options_;
  std::unique_ptr<PortalApp> app_;
  ScriptPlayer player_{engine_, ScriptSettings{60}};
  std::vector<std::string> logins_;
  // Reading a name that was never dumped adds a null value, for which Shown answers false.
  std::map<std::string, nlohmann::ordered_json> dumps_;
};

TEST_F(PortalAppStackTest, ALongPressOnTwoPanelsOpensTheReturnMenuAndAFlickLeftReturns) {
  Start();
  // The prompt is dumped at 2.5 s, after one second of boot and one second of login wait. The host
  // login then gets 0.2 s to close it.
  Play("wait 2.5\ndump prompt\nhost Login 13900139000\nwait 0.2\ndump loggedIn\n");
  EXPECT_TRUE(Shown(dumps_["prompt"], "TipLoginPanel")) << "no login yet";
  EXPECT_EQ(logins_, std::vector<std::string>{"13900139000"});
  EXPECT_FALSE(Shown(dumps_["loggedIn"], "TipLoginPanel")) << "the successful login closes the prompt";
  ASSERT_TRUE(GameManager::Instance && GameManager::Instance->IsLogined());

  UIManager& stack = *app_->Parts().manager;
  // Return needs a page to go back to, so two panels are stacked; the second one covers Home.
  stack.ShowPanel(AddPanel("Home"));
  stack.ShowPanel(AddPanel("Page"));
  ASSERT_EQ(stack.StackCount(), 2);

  // The two-second hold is the long press and opens the menu. The finger then slides 60 pixels
  // left, past the 30 that select return, and the choice is carried out on the lift, half a second
  // before the last dump.
  Play("down 540 1170\nhold 2\ndump menu\nmove -60 0 over 0.2\nhold 0.2\nup\nwait 0.5\ndump returned\n");
  EXPECT_TRUE(Shown(dumps_["menu"], "ReturnPanel")) << "the long press opened the return menu";
  EXPECT_TRUE(Shown(dumps_["menu"], "Page"));
  EXPECT_FALSE(Shown(dumps_["returned"], "ReturnPanel")) << "the lift closes the menu";
  EXPECT_FALSE(Shown(dumps_["returned"], "Page")) << "the flick left chose return";
  EXPECT_TRUE(Shown(dumps_["returned"], "Home"));
  // The returned page has left the stack, not merely been hidden.
  EXPECT_EQ(stack.StackCount(), 1);
}

TEST_F(PortalAppStackTest, AFlickThatComesBackWithinThirtyPixelsCancels) {
  Start();
  // At 1.5 s the main stage is up but the login wait has not run out, so the login arrives before
  // the prompt is due.
  Play("wait 1.5\nhost Login\nwait 0.5\n");
  ASSERT_EQ(logins_.size(), 1u);
  UIManager& stack = *app_->Parts().manager;
  stack.ShowPanel(AddPanel("Home"));
  stack.ShowPanel(AddPanel("Page"));
  // 31 pixels left, then 10 back: 21 pixels from the start, the cancel choice.
  Play("down 540 1170\nhold 2\nmove -31 0\nhold 0.1\ndump left\nmove 10 0\nhold 0.1\nup\nwait 0.5\ndump after\n");
  EXPECT_TRUE(Shown(dumps_["left"], "ReturnPanel"));
  // This dump is taken after the first move, at 31 pixels, and shows that the return choice really
  // was selected before the finger came back.
  EXPECT_TRUE(Shown(dumps_["left"], "return_A")) << "31 pixels left: the return choice";
  // Both panels are still stacked after the lift: the position at that moment, 21 pixels out,
  // decides, and not the furthest point reached.
  EXPECT_EQ(stack.StackCount(), 2);
  EXPECT_TRUE(Shown(dumps_["after"], "Page"));
  EXPECT_FALSE(Shown(dumps_["after"], "ReturnPanel"));
}

}  // namespace
}  // namespace mirel
