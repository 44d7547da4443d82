// A page's waiting and failing through its base: the spinner goes on every way out of a request,
// the failure line offers the retry and the way back, and the retry control holds the highlight
// only while the line shows.
#include "shell/PageWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/Mirel_Button.h"
#include "focus/FocusLayout.h"
#include "focus/TouchMove.h"
#include "platform/engine/Engine.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "shell/ShellBehaviours.h"
#include "shell/UI_BasePanel.h"
#include "shell/UI_LoadPanel.h"

namespace mirel {
namespace {

// One engine step is a sixtieth of a second, so Step(30) below covers half a second and Step(15) a
// quarter.
constexpr float kFrame = 1.0f / 60;

// A page of two buttons in one row under a grid focus manager; `extra` adds children to the root.
std::string PageLayout(const std::string& extra = "") {
  // Builds one button's JSON. m_Image is a path from the page root, "A/Frame" for button A, and
  // that Frame starts inactive, so a button counts as unlit until something turns its Frame on.
  auto button = [](const char* name, int x) {
    return std::string(R"({"name": ")") + name + R"(", "anchoredPosition": [)" + std::to_string(x) +
           R"(, 0], "sizeDelta": [200, 80],
        "components": [{"type": "Image"}, {"type": "Mirel_Button", "m_Image": ")" + name + R"(/Frame", "AutoScale": false}],
        "children": [{"name": "Frame", "active": false, "components": [{"type": "Image"}]}]})";
  };
  // `extra` is pasted straight after button B, so it must bring its own leading comma; left empty,
  // the array still closes correctly with two children.
  return R"({"root": {"name": "Page", "sizeDelta": [1920, 1080],
    "components": [{"type": "UI_BasePanel"}, {"type": "TouchMove"}],
    "children": [)" + button("A", -200) + "," + button("B", 200) + extra + "]}}";
}

// Load fills the raw pointers, which point into the scene of `engine` and describe the page loaded
// last. After root->Destroy() they must not be used until the next Load.
class PageWaitTest : public ::testing::Test {
 protected:
  // Layouts name their components by string, such as "UI_BasePanel", so the types have to be
  // registered before a test calls Load.
  void SetUp() override { RegisterShellBehaviours(); }

  // A failed build records the loader's error and returns null with the fields left as they were,
  // so callers assert on the result first. The layout must contain children A and B with their
  // buttons, as both are looked up without a check.
  UI_BasePanel* Load(const std::string& json) {
    LayoutResult built = LoadLayoutFromString(json, "page", &engine.GetScene().Root(Canvas::Glasses));
    EXPECT_TRUE(built) << built.error.Text();
    if (!built) return nullptr;
    root = built.root;
    grid = root->GetComponent<TouchMove>();
    a = root->FindChild("A")->GetComponent<Mirel_Button>();
    b = root->FindChild("B")->GetComponent<Mirel_Button>();
    return root->GetComponent<UI_BasePanel>();
  }
  void Step(int frames = 2) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Reads the Frame's own active flag, whatever its parents are doing. A button with no m_Image
  // counts as unlit.
  bool Lit(Mirel_Button* button) const { return button->m_Image.Get() && button->m_Image->ActiveSelf(); }

  Engine engine;
  Node* root = nullptr;
  TouchMove* grid = nullptr;
  Mirel_Button* a = nullptr;
  Mirel_Button* b = nullptr;
  // Held by the fixture so that tickets made on it keep a living owner for the whole test; the
  // table test makes its own owners because one case has to drop it.
  TaskOwnerPtr owner = std::make_shared<TaskOwner>();
};

// Every way out of a request: what shows after it, and what the failure line offers.
TEST_F(PageWaitTest, EveryWayOutOfARequestHidesTheSpinnerAndOnlyAFailureShowsTheLine) {
  // Reply and PageFailure run the delivered callback and differ in what it tells the page. In the
  // other three the callback's body does not run, so the page has to find out from the handle that
  // the request is over.
  enum class Out { Reply, PageFailure, Cancelled, RefusedOwnerGone, FailureWithoutRetry };
  struct Case {
    const char* name;
    Out out;
    bool lineShows;
    std::string line;
    bool retryShows;
  };
  const Case cases[] = {
      {"the reply came", Out::Reply, false, "", false},
      {"the page found the reply empty", Out::PageFailure, true, "暂无内容", true},
      {"cancelled, nothing called", Out::Cancelled, true, PageWait::kFailureText, true},
      {"its owner went, nothing called", Out::RefusedOwnerGone, true, PageWait::kFailureText, true},
      {"a failure with nothing to try again", Out::FailureWithoutRetry, true, PageWait::kFailureText, false},
  };
  // Every case loads a fresh page and destroys it at the end, with one frame stepped after, so no
  // spinner, line or focus carries over to the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UI_BasePanel* page = Load(PageLayout());
    ASSERT_NE(page, nullptr);
    auto requestOwner = std::make_shared<TaskOwner>();
    ReplyTicket ticket(requestOwner);
    ReplyHandle handle = ticket.Handle();
    int retries = 0;
    // Deliver wraps the body without running it; the switch below calls `reply` at the moment the
    // case needs.
    auto reply = ticket.Deliver<>([&] {
      if (c.out == Out::PageFailure) page->ShowFailure("暂无内容", [&] { ++retries; });
      else page->EndWaiting();
    });
    // An empty function means there is nothing to try again: the failure line must still show, but
    // without its retry control.
    page->BeginWaiting(handle, c.out == Out::FailureWithoutRetry ? std::function<void()>() : [&] { ++retries; });
    Step();
    EXPECT_TRUE(page->Wait().SpinnerShown());
    EXPECT_TRUE(page->Waiting());
    switch (c.out) {
      case Out::Reply:
      case Out::PageFailure: reply(); break;
      case Out::Cancelled: handle.Cancel(); break;
      // The owner goes before the reply is called. In the other order the body would run,
      // EndWaiting would count as success and no line would show.
      case Out::RefusedOwnerGone: requestOwner.reset(); reply(); break;
      case Out::FailureWithoutRetry: ticket.Close(); break;
    }
    // Cancel and Close call nothing on the page, so the frames stepped here give it the chance to
    // notice the ended request.
    Step();
    PageWait& wait = page->Wait();
    EXPECT_FALSE(wait.SpinnerShown());
    EXPECT_FALSE(page->Waiting());
    EXPECT_EQ(page->FailureShown(), c.lineShows);
    EXPECT_EQ(wait.FailureLine(), c.line);
    // The control exists in every case, even when no line shows; whether it is offered is read
    // from its activity including its parents, so a retry under a hidden line counts as not shown.
    BasePointerHandler* retry = wait.RetryControl();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->GetNode().ActiveInHierarchy(), c.retryShows);
    EXPECT_EQ(retries, 0) << "nothing is tried again by itself";
    root->Destroy();
    Step(1);
  }
}

TEST_F(PageWaitTest, TheRetryRunsOnceAndALaterSuccessLeavesNeitherSpinnerNorLine) {
  UI_BasePanel* page = Load(PageLayout());
  ASSERT_NE(page, nullptr);
  int sent = 0;
  ReplyTicket* current = nullptr;
  std::function<void()> send;
  // Keeps earlier tickets alive while later ones are made. Each sits behind its own pointer, so
  // `current` stays valid when the vector grows.
  std::vector<std::unique_ptr<ReplyTicket>> tickets;
  // `send` hands itself over as the retry, which is why it is declared before it is assigned. The
  // direct call brings `sent` to 1 and the click on the retry to 2, each with a new ticket.
  send = [&] {
    ++sent;
    tickets.push_back(std::make_unique<ReplyTicket>(owner));
    current = tickets.back().get();
    page->BeginWaiting(current->Handle(), send);
  };
  send();
  current->Close();  // the first request fails: nothing is called
  Step();
  ASSERT_TRUE(page->FailureShown());
  BasePointerHandler* retry = page->Wait().RetryControl();
  ASSERT_NE(retry, nullptr);
  // The checks after this click run without a step: the line must go and the spinner return within
  // the click itself.
  retry->OnPointerClick({0, 0});
  EXPECT_EQ(sent, 2) << "the retry sent the request again, once";
  EXPECT_FALSE(page->FailureShown());
  EXPECT_TRUE(page->Wait().SpinnerShown());
  retry->OnPointerClick({0, 0});
  EXPECT_EQ(sent, 2) << "a hidden line tries nothing";
  current->Deliver<>([&] { page->EndWaiting(); })();
  Step();
  EXPECT_FALSE(page->FailureShown());
  EXPECT_FALSE(page->Wait().SpinnerShown());
  // Half a second more with the finished request still known to the page; a watch left on its
  // handle would bring up the failure line here.
  Step(30);
  EXPECT_FALSE(page->FailureShown()) << "an answered request is not taken for a failed one";
}

TEST_F(PageWaitTest, TheRetryHoldsTheOneHighlightWhileTheLineShowsAndGivesTheFocusBack) {
  UI_BasePanel* page = Load(PageLayout());
  ASSERT_NE(page, nullptr);
  FocusLayout rows;
  rows.rows = {FocusRow{Ref<BasePointerHandler>(a), Ref<BasePointerHandler>(b)}};
  // Row 0, second control: the highlight starts on b. A focus merely reset to the first control
  // would land on a, so finding b again later shows that the position was restored.
  rows.start = {0, 1};
  grid->SetLayout(rows);
  Step();
  ASSERT_TRUE(Lit(b));
  auto* retry = dynamic_cast<Mirel_Button*>(page->Wait().RetryControl());
  ASSERT_NE(retry, nullptr);
  EXPECT_FALSE(retry->GetNode().ActiveInHierarchy()) << "no line, no retry control";

  page->ShowFailure("", [] {});
  Step();
  EXPECT_TRUE(Lit(retry));
  EXPECT_FALSE(Lit(a));
  EXPECT_FALSE(Lit(b));
  // Moves on both axes are tried, since the page's own row would let a sideways move reach another
  // button.
  grid->OnTouchX(1);
  grid->OnTouchY(-1);
  Step();
  EXPECT_TRUE(Lit(retry)) << "the retry is the only control while the line shows";
  EXPECT_FALSE(Lit(b));

  // The second failure comes while the grid holds the retry's row. Were that row saved as the
  // page's, HideFailure would give it back; position {0, 1} and one row of two buttons show that
  // the page's own rows returned.
  page->ShowFailure("还是不行", [] {});  // a second failure while the line shows
  page->HideFailure();
  Step();
  EXPECT_FALSE(Lit(retry));
  EXPECT_TRUE(Lit(b)) << "the highlight is back where it was";
  EXPECT_EQ(grid->pos, (FocusPos{0, 1}));
  ASSERT_EQ(grid->mirel_Button.size(), 1u);
  EXPECT_EQ(grid->mirel_Button[0].size(), 2u);

  // The page rebuilds its rows while the line shows (a load it announced as finished): the retry
  // keeps the one highlight, and the rebuilt rows are what the page gets back.
  page->ShowFailure("", [] {});
  Step();
  FocusLayout rebuilt;
  // b now stands alone in the first row and a in the second, so the default start falls on b.
  rebuilt.rows = {FocusRow{Ref<BasePointerHandler>(b)}, FocusRow{Ref<BasePointerHandler>(a)}};
  grid->SetLayout(rebuilt);
  Step();
  EXPECT_TRUE(Lit(retry));
  EXPECT_FALSE(Lit(a));
  EXPECT_FALSE(Lit(b));
  page->HideFailure();
  Step();
  EXPECT_FALSE(Lit(retry));
  EXPECT_TRUE(Lit(b)) << "the rebuilt rows' start";
  EXPECT_FALSE(Lit(a));
  // b was lit under the old rows as well, so the row count is what tells the rebuilt layout from
  // the first one.
  ASSERT_EQ(grid->mirel_Button.size(), 2u);
}

TEST_F(PageWaitTest, TheLayoutsOwnPartsAreUsedAndNothingIsBuilt) {
  UI_BasePanel* page = Load(PageLayout(R"(,
    {"name": "Spin", "active": false, "components": [{"type": "UI_LoadPanel"}]},
    {"name": "Fail", "active": false, "children": [
      {"name": "Line", "components": [{"type": "Text", "fontSize": 32}]},
      {"name": "Again", "components": [{"type": "Image"}, {"type": "Mirel_Button", "m_Image": "Fail/Again/Frame"}],
       "children": [{"name": "Frame", "active": false, "components": [{"type": "Image"}]}]}]})"));
  ASSERT_NE(page, nullptr);
  // The failure line and its text are assigned by hand, while the spinner is left for the page to
  // find by its UI_LoadPanel, even though its node is inactive.
  page->failureLine = NodeRef(root->FindChild("Fail"));
  page->failureText = Ref<Text>(root->FindChild("Fail/Line")->GetComponent<Text>());
  // Counted before the first wait, so any spinner or line built under the root would show as a
  // difference at the end.
  const int children = root->ChildCount();
  page->BeginWaiting();
  EXPECT_EQ(page->Wait().SpinnerNode(), root->FindChild("Spin")) << "the spinner found under the page";
  EXPECT_TRUE(root->FindChild("Spin")->ActiveSelf());
  page->ShowFailure("", [] {});
  EXPECT_FALSE(root->FindChild("Spin")->ActiveSelf());
  EXPECT_TRUE(root->FindChild("Fail")->ActiveSelf());
  EXPECT_EQ(page->failureText->text, PageWait::kFailureText);
  EXPECT_EQ(&page->Wait().RetryControl()->GetNode(), root->FindChild("Fail/Again"));
  EXPECT_EQ(root->ChildCount(), children);
}

TEST_F(PageWaitTest, APageWithoutPartsGetsABrightLineAtLeast28PxAndATurningSpinner) {
  UI_BasePanel* page = Load(PageLayout());
  ASSERT_NE(page, nullptr);
  page->BeginWaiting();
  Node* spinner = page->Wait().SpinnerNode();
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(spinner->GetComponent<UI_LoadPanel>(), nullptr);
  // Fifteen frames are 0.25 s, so passing -45 degrees needs a turn faster than 180 degrees a
  // second.
  Step(15);
  EXPECT_LT(spinner->localRotation.z, -45.0f) << "it turns";
  page->ShowFailure("", [] {});
  Node* line = page->Wait().FailureNode();
  ASSERT_NE(line, nullptr);
  // Covers each text under the line, not just the message. A sum above 1.8 out of 3 means an
  // average channel above 0.6, so a mid grey of 0.5 (sum 1.5) fails.
  for (Text* text : line->GetComponentsInChildren<Text>()) {
    SCOPED_TRACE(text->text);
    EXPECT_GE(text->fontSize, 28.0f);
    EXPECT_GT(text->color.r + text->color.g + text->color.b, 1.8f) << "bright on the dark band";
  }
  EXPECT_EQ(page->Wait().FailureLine(), PageWait::kFailureText);
  Node* hint = line->FindChild("Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetComponent<Text>()->text, PageWait::kWayBack);
}

}  // namespace
}  // namespace mirel
