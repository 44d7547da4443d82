// The portal against the reference server with the host's automatic login off: the login prompt
// waits for the host's time, then the phone's form logs in with an SMS code (the server's demo
// code rule) and the home page opens; the server's refusals reach the form for five seconds.
// Also the status bar on the home page (hidden under a full-screen page, back after it) and the
// network notice when the server goes away.
#include <gtest/gtest.h>

#include <memory>

#include "PortalServerFixture.h"
#include "core/GameManager.h"
#include "home/UI_MainPanel.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "shell/UIManager.h"
#include "statusbar/MessageToast.h"
#include "statusbar/NetWorkState.h"
#include "support/PhoneFinger.h"
#include "core/PortalContext.h"
#include "user/UI_LoginPanel.h"
#include "user/UserArea.h"

namespace mirel {
namespace {

// Configure gives the server this code, so a test can log in without receiving an SMS.
constexpr const char* kDemoCode = "246810";
constexpr float kFrame = 1.0f / 60;

class PortalLoginFormTest : public PortalServerFixture {
 protected:
  void Configure(ServerSettings& settings) override {
    settings.demoSmsCode = kDemoCode;
    settings.smsCodeLifetimeMs = lifetimeMs_;
  }
  PortalAppOptions NoHostLogin() {
    PortalAppOptions o = Options();
    o.host.autoLogin = HostAutoLogin::Never;
    o.loginWaitSeconds = 3;
    return o;
  }
  // A portal whose host never logs in, so its form shows after a second.
  struct FormRun {
    FormRun(DataFolder f, const PortalAppOptions& o) : folder(std::move(f)), app(engine, folder, o) {}
    DataFolder folder;
    Engine engine;
    PortalApp app;
  };
  std::unique_ptr<FormRun> StartWithoutHostLogin() {
    PortalAppOptions o = NoHostLogin();
    o.loginWaitSeconds = 1;
    return std::make_unique<FormRun>(PortalFolder(), o);
  }
  // The form shown on its own (no host login within a second), a code asked for 13912345678.
  UI_LoginPanel* FormWithCodeAsked(Engine& engine) {
    engine_ = &engine;
    EXPECT_TRUE(StepUntil(engine, [&] { return FormShown(); }));
    UI_LoginPanel* form = TheForm();
    if (!form) return nullptr;
    form->input_Tel->SetText("13912345678");
    form->OnGetCodeClick();
    EXPECT_TRUE(StepUntil(engine, [&] { return Form("Card/GetCode/CountDown")->ActiveSelf(); }));
    return form;
  }
  void Frames(Engine& engine, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) engine.Step(kFrame);
  }
  void Tap(Engine& engine, Node* n) {
    ASSERT_NE(n, nullptr);
    TapMiddle(engine, *n, kFrame);
  }
  void Type(Engine& engine, const std::string& text) { TypeKeys(engine, text, kFrame); }
  // The portal's login form, as its user area knows it.
  UI_LoginPanel* TheForm() const {
    UserArea* user = engine_ ? PortalOf(engine_->Services()).Area<UserArea>() : nullptr;
    return user ? user->LoginForm() : nullptr;
  }
  bool FormShown() const { return TheForm() && TheForm()->GetNode().ActiveInHierarchy(); }
  Node* Form(const char* path) const { return TheForm()->GetNode().FindChild(path); }
  std::string ErrorText() const {
    Node* e = Form("Card/Error");
    return e->ActiveSelf() ? e->GetComponent<Text>()->text : std::string();
  }

  int64_t lifetimeMs_ = 5 * 60 * 1000;
  Engine* engine_ = nullptr;  // the engine of the portal whose form the helpers look at
};

TEST_F(PortalLoginFormTest, WithoutAHostLoginTheFormLogsInWithTheSmsCodeAndTheHomePageOpens) {
  DataFolder folder = PortalFolder();
  Engine engine;
  engine_ = &engine;
  PortalApp app(engine, folder, NoHostLogin());
  ASSERT_TRUE(StepUntil(engine, [&] { return app.MainStageLoaded(); }));
  Frames(engine, 2.5);
  EXPECT_FALSE(app.Parts().manager->LoginPromptShown()) << "the host still has time to log in";
  EXPECT_FALSE(FormShown());
  Frames(engine, 1.0);
  ASSERT_TRUE(app.Parts().manager->LoginPromptShown()) << "no host login within its time";
  ASSERT_TRUE(FormShown());

  Type(engine, "13912345678");
  Tap(engine, Form("Card/GetCode"));
  ASSERT_TRUE(StepUntil(engine, [&] { return Form("Card/GetCode/CountDown")->ActiveSelf(); }));
  Type(engine, kDemoCode);
  Tap(engine, Form("Card/Login"));
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().home && app.Parts().home->IsEnter; }));
  ASSERT_TRUE(GameManager::Instance->IsLogined());
  EXPECT_EQ(GameManager::Instance->M_User->M_Name, "13912345678");
  EXPECT_FALSE(GameManager::Instance->Prefs().GetString(GameManager::Instance->UserKey()).empty()) << "the token is stored";
  EXPECT_FALSE(FormShown());
  EXPECT_FALSE(app.Parts().manager->LoginPromptShown());

  // The status bar on the home page: the time, and the weather of the stand-ins.
  Node* bar = app.Parts().statusBar;
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(StepUntil(engine, [&] { return bar->FindChild("Bar/Weather/Content")->ActiveInHierarchy(); }));
  EXPECT_EQ(bar->FindChild("Bar/Time")->GetComponent<Text>()->text.size(), 5u);
  EXPECT_EQ(bar->FindChild("Bar/Weather/Content/City")->GetComponent<Text>()->text, "杭州市");
  // A full-screen page hides it; returning from it shows it again.
  Node* page = Node::Create("FullScreenPage", app.Parts().pages);
  page->SetActive(false);
  auto* full = page->AddComponent<UI_BasePanel>();
  full->IsFullScreen = true;
  app.Parts().manager->ShowPanel(full);
  engine.Step(kFrame);
  EXPECT_FALSE(bar->ActiveInHierarchy());
  app.Parts().manager->OnReturnClick();
  engine.Step(kFrame);
  EXPECT_TRUE(bar->ActiveInHierarchy());
}

TEST_F(PortalLoginFormTest, TheServersRefusalsShowOnTheFormForFiveSeconds) {
  auto run = StartWithoutHostLogin();
  Engine& engine = run->engine;
  UI_LoginPanel* form = FormWithCodeAsked(engine);
  ASSERT_NE(form, nullptr);
  auto login = [&](const char* code) {
    form->input_Code->SetText(code);
    form->OnLoginClick();
  };

  login("000000");
  ASSERT_TRUE(StepUntil(engine, [&] { return !ErrorText().empty(); }));
  EXPECT_EQ(ErrorText(), "验证码错误");
  Frames(engine, 4.8);
  EXPECT_EQ(ErrorText(), "验证码错误") << "still shown before its five seconds";
  Frames(engine, 0.3);
  EXPECT_EQ(ErrorText(), "") << "hidden after five seconds";
  for (int i = 0; i < 4; ++i) {
    login("000000");
    ASSERT_TRUE(StepUntil(engine, [&] { return !ErrorText().empty(); }));
    Frames(engine, 5.1);
  }
  login(kDemoCode);  // the right code, but five wrong tries voided it
  ASSERT_TRUE(StepUntil(engine, [&] { return !ErrorText().empty(); }));
  EXPECT_EQ(ErrorText(), "验证码错误次数过多，请重新获取");
  EXPECT_FALSE(GameManager::Instance->IsLogined());
  EXPECT_TRUE(FormShown()) << "a refused login keeps the form";
}

class PortalExpiredCodeTest : public PortalLoginFormTest {
 protected:
  // The lifetime has to be set before the base SetUp, so that the server is configured with 200 ms
  // and not five minutes.
  void SetUp() override {
    lifetimeMs_ = 200;
    PortalLoginFormTest::SetUp();
  }
};

TEST_F(PortalExpiredCodeTest, AnExpiredCodeShowsTheServersText) {
  auto run = StartWithoutHostLogin();
  Engine& engine = run->engine;
  UI_LoginPanel* form = FormWithCodeAsked(engine);
  ASSERT_NE(form, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the code's real lifetime passes
  form->input_Code->SetText(kDemoCode);
  form->OnLoginClick();
  ASSERT_TRUE(StepUntil(engine, [&] { return !ErrorText().empty(); }));
  EXPECT_EQ(ErrorText(), "验证码已过期，请重新获取");
}

TEST_F(PortalLoginFormTest, TheNetworkNoticeShowsWithinTwoSecondsOfTheServerGoingAway) {
  DataFolder folder = PortalFolder();
  Engine engine;
  PortalApp app(engine, folder, Options());
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().home && app.Parts().home->IsEnter; }));
  MessageToast* toast = app.Parts().toast;
  ASSERT_NE(toast, nullptr);
  StepUntil(engine, [&] { return false; }, 1.5);
  EXPECT_FALSE(toast->Visible()) << "the server answers: no notice";
  StopServer();
  const auto stopped = std::chrono::steady_clock::now();
  ASSERT_TRUE(StepUntil(engine, [&] { return toast->Visible(); }, 10));
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(2500));
  EXPECT_EQ(toast->ShownText(), NetWorkState::kOfflineText);
}

TEST_F(PortalLoginFormTest, AnAppThatIsNotInstalledOpensTheErrorPageWithItsDownloadOffer) {
  DataFolder folder = PortalFolder();
  Engine engine;
  PortalApp app(engine, folder, Options());
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().home && app.Parts().home->IsEnter; }));
  // The package name belongs to no installed app, which sends the click to the error page; the
  // app's name reappears in its message.
  GameManager::Instance->OnAppButtonClick(AppButtonInfo{"com.example.not.installed", "天气", "http://127.0.0.1:9/app.apk"});
  engine.Step(kFrame);
  UI_BasePanel* top = app.Parts().manager->Top();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->PanelName(), "ErrorPanel");
  EXPECT_EQ(top->GetNode().FindChild("Panel/Message")->GetComponent<Text>()->text, GameManager::AppMissingMessage("天气"));
  // Returning removes only the error page, so the home page is on top again.
  app.Parts().manager->OnReturnClick();
  engine.Step(kFrame);
  EXPECT_EQ(app.Parts().manager->Top(), app.Parts().home);
}

}  // namespace
}  // namespace mirel
