// The phone's login form as the user works it: the fields take what the keyboard types, "get
// code" starts the 60 s count-down that covers it, the count-down survives closing and
// reopening the form, the checks of empty fields, the error line's five seconds, and closing
// the form clears it. The requests are fakes here; the chain against the server is in
// tests/app/PortalLoginFormTest.cpp.
#include <gtest/gtest.h>

#include "input/PhonePointerEvents.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "support/PhoneFinger.h"
#include "user/UI_LoginPanel.h"
#include "user/UserArea.h"
#include "user/UserBehaviours.h"
#include "core/PortalContext.h"

namespace mirel {
namespace {

// Drives the real phone login layout in a real engine: a test pushes finger and keyboard events,
// steps frames, then reads the form's nodes. The fixture replaces the area's login operations with
// fakes that record what was asked. The code request's callback is kept in `codeDone`, so the test
// decides when the answer arrives and whether it succeeded. The minute-long waits are stepped in
// frames of 1/60 s, so expected texts depend on how many frames each helper steps.
constexpr float kFrame = 1.0f / 60;

class LoginForm : public ::testing::Test {
 protected:
  // The fakes are in place before Open() wakes the form, and `panel` is read after it, since the
  // form registers with its area on waking. A failed ASSERT here makes gtest skip the test body,
  // so the tests use `form` and `panel` without checking them.
  void SetUp() override {
    RegisterUserBehaviours();
    BehaviourRegistry::Register<PhonePointerEvents>();
    // The user area first: the form finds it when it wakes, and what its buttons call is the area's.
    PortalOf(engine.Services()).SetArea(&user);
    Node& phone = engine.GetScene().Root(Canvas::Phone);
    LayoutResult layout = LoadLayoutAsset(std::filesystem::path(MIREL_ASSETS_DIR) / "layouts", "phone/login_form", &phone);
    ASSERT_TRUE(layout);
    form = layout.root;
    Node::Create("Pointer", &phone)->AddComponent<PhonePointerEvents>();
    // Keeps the latest callback only: a second request replaces the first. Calling `codeDone`
    // before any request would throw, as the function is still empty.
    user.login.requestCode = [this](const TaskOwnerPtr&, const std::string& tel, std::function<void(bool)> done) {
      codeRequests.push_back(tel);
      codeDone = std::move(done);
      return ReplyHandle();
    };
    // The reply callback is dropped, so a login here is never answered; tests compare the recorded
    // "tel/code" text.
    user.login.requestLogin = [this](const TaskOwnerPtr&, const std::string& tel, const std::string& code,
                                         std::function<void(const LoginResult&)>) {
      logins.push_back(tel + "/" + code);
      return ReplyHandle();
    };
    user.login.cancel = [this] { form->SetActive(false); };
    Open();
    panel = user.LoginForm();
    ASSERT_NE(panel, nullptr) << "the form registers with its area when it wakes";
  }
  // `user` is destroyed before `engine`, so the context must let go of it first.
  void TearDown() override { PortalOf(engine.Services()).SetArea<UserArea>(nullptr); }

  void Open() {
    form->SetActive(true);
    Run(kFrame);
  }
  void Close() {
    form->SetActive(false);
    Run(kFrame);
  }
  void Run(double seconds) {
    // Rounds to the nearest whole frame and steps at least one: 1.0 s is 60 frames, 1.05 s is 63.
    // Adding 0.5 keeps a float quotient just under 60 from being cut to 59.
    for (int i = 0, n = std::max(1, static_cast<int>(seconds / kFrame + 0.5)); i < n; ++i) engine.Step(kFrame);
  }
  Node* Find(const char* path) { return form->FindChild(path); }
  // A finger on the middle of the node, lifted the next frame.
  void Tap(const char* path) {
    Node* n = Find(path);
    // A failed ASSERT leaves Tap only; the calling test goes on with the failure recorded.
    ASSERT_NE(n, nullptr) << path;
    TapMiddle(engine, *n, kFrame);
  }
  void Type(const std::string& text) { TypeKeys(engine, text, kFrame); }
  std::string Tel() { return panel->input_Tel->text; }
  std::string Code() { return panel->input_Code->text; }
  // Reads the element's own switch, so a closed form alone does not make this false.
  bool Counting() { return Find("Card/GetCode/CountDown")->ActiveSelf(); }
  std::string Seconds() { return Find("Card/GetCode/CountDown/Seconds")->GetComponent<Text>()->text; }
  bool ErrorShown() { return Find("Card/Error")->ActiveSelf(); }
  std::string Error() { return Find("Card/Error")->GetComponent<Text>()->text; }

  // Declared before `user`, whose constructor takes this engine's context.
  Engine engine;
  UserArea user{PortalOf(engine.Services())};
  Node* form = nullptr;
  UI_LoginPanel* panel = nullptr;
  std::vector<std::string> codeRequests, logins;
  std::function<void(bool)> codeDone;
};

TEST_F(LoginForm, TheKeyboardTypesIntoTheTappedFieldAndBackspaceDeletes) {
  Type("139a1 2");  // only digits go into the number
  EXPECT_EQ(Tel(), "13912") << "the number has the typing when the form opens";
  engine.GetInput().Push(InputEvent::KeyDown("Backspace"));
  engine.Step(kFrame);
  EXPECT_FALSE(engine.GetInput().BackPressed()) << "Backspace edits; it is not the back key here";
  engine.GetInput().Push(InputEvent::KeyUp("Backspace"));
  engine.Step(kFrame);
  EXPECT_EQ(Tel(), "1391");
  // "1391" plus these eleven digits makes fifteen; the first eleven stay and the closing "9999" is
  // dropped.
  Type("23456789999");
  EXPECT_EQ(Tel(), "13912345678") << "at most eleven digits";
  Tap("Card/Code");
  Type("2468101");
  EXPECT_EQ(Code(), "246810") << "at most six digits";
  EXPECT_EQ(Tel(), "13912345678");
}

TEST_F(LoginForm, GetCodeCountsDownSixtySecondsOverTheButtonAndASecondRequestRestartsIt) {
  Type("13912345678");
  Tap("Card/GetCode");
  ASSERT_EQ(codeRequests, std::vector<std::string>{"13912345678"});
  EXPECT_FALSE(Counting()) << "nothing until the server has sent the code";
  codeDone(true);
  EXPECT_TRUE(Counting());
  EXPECT_EQ(Seconds(), "60s");
  Run(1.0);
  EXPECT_EQ(Seconds(), "59s");
  Tap("Card/GetCode");  // the count-down covers the button
  EXPECT_EQ(codeRequests.size(), 1u) << "no second request while it counts";
  // The tap above took two frames, so this ends about 59.03 s after the code was sent, hence "1s".
  Run(58.0);
  EXPECT_EQ(Seconds(), "1s");
  Run(1.0);
  EXPECT_EQ(Seconds(), "0s");
  // Brings the total to about 61.08 s, just past the second for which "0s" stays up.
  Run(1.05);
  EXPECT_FALSE(Counting()) << "hidden one second after 0s";
  Tap("Card/GetCode");
  ASSERT_EQ(codeRequests.size(), 2u) << "enabled again after 60 s";
  codeDone(true);
  EXPECT_EQ(Seconds(), "60s") << "a second code restarts the count";
}

TEST_F(LoginForm, TheCountDownSurvivesClosingAndReopeningTheForm) {
  // Times count from the code's arrival. Reopened at 25 s, 35 s are left; at 61 s the minute is
  // over; at 1.5 s the 58.5 s left show rounded down as "58s".
  struct Case {
    double closeAfter, reopenAfter;
    const char* shown;  // nullptr: no count-down
  } cases[] = {{20, 25, "35s"}, {20, 61, nullptr}, {1, 1.5, "58s"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reopenAfter);
    Type("13912345678");
    Tap("Card/GetCode");
    codeDone(true);
    Run(c.closeAfter - kFrame);  // Close() steps the last frame
    Close();
    // Closing has to switch the count-down element off itself, since Counting() ignores hidden
    // parents.
    EXPECT_FALSE(Counting());
    Run(c.reopenAfter - c.closeAfter);
    Open();
    if (c.shown) {
      EXPECT_TRUE(Counting());
      EXPECT_EQ(Seconds(), c.shown);
    } else {
      EXPECT_FALSE(Counting());
    }
    Close();
    // Lets the old count run out while the form is closed, so the next case can tap the button
    // again.
    Run(61);
    Open();
  }
}

TEST_F(LoginForm, EmptyFieldsAreRefusedOnTheFormAndNothingIsSent) {
  struct Case {
    const char* tel;
    const char* code;
    const char* button;
    const char* error;
  } cases[] = {
      {"", "", "Card/GetCode", UI_LoginPanel::kNoPhone},
      {"", "246810", "Card/Login", UI_LoginPanel::kNoPhone},
      {"13912345678", "", "Card/Login", UI_LoginPanel::kNoCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    panel->input_Tel->SetText(c.tel);
    panel->input_Code->SetText(c.code);
    Tap(c.button);
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(Error(), c.error);
  }
  EXPECT_TRUE(codeRequests.empty());
  EXPECT_TRUE(logins.empty());
  // The number is still there from the last case, so adding the code is enough for the login to go
  // out.
  panel->input_Code->SetText("246810");
  Tap("Card/Login");
  EXPECT_EQ(logins, std::vector<std::string>{"13912345678/246810"});
}

TEST_F(LoginForm, AnErrorShowsForFiveSecondsAndANewOneReplacesItWithItsOwnFiveSeconds) {
  panel->ShowError("验证码错误");
  Run(3.0);
  EXPECT_TRUE(ErrorShown());
  panel->ShowError("验证码已过期，请重新获取");
  EXPECT_EQ(Error(), "验证码已过期，请重新获取");
  // 7.9 s after the first error and 4.9 s after the second: a timer left over from the first would
  // have hidden the line by now.
  Run(4.9);
  EXPECT_TRUE(ErrorShown()) << "the second error keeps its own five seconds";
  Run(0.2);
  EXPECT_FALSE(ErrorShown());
  // A failed code request has its own text.
  panel->input_Tel->SetText("13912345678");
  Tap("Card/GetCode");
  codeDone(false);
  EXPECT_EQ(Error(), UI_LoginPanel::kCodeFailed);
  EXPECT_FALSE(Counting());
}

TEST_F(LoginForm, CancelClosesTheFormAndClosingClearsBothFields) {
  Type("13912345678");
  Tap("Card/Code");
  Type("2468");
  // Gives closing an error line to clear as well as the two fields.
  panel->ShowError("x");
  Tap("Card/Cancel");
  EXPECT_FALSE(form->ActiveSelf());
  Open();
  EXPECT_EQ(Tel(), "");
  EXPECT_EQ(Code(), "");
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(Find("Card/Tel/Label")->GetComponent<Text>()->text, "|") << "the number has the typing again";
}

}  // namespace
}  // namespace mirel
