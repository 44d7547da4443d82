// The common widgets: the error page's download offer in both input modes, the frame players'
// loops, the spinner's endless turn and the count-down's edge cases.
#include <gtest/gtest.h>

#include "core/MsgKey.h"
#include "input/MirelRaycaster.h"
#include "platform/bus/EventBus.h"
#include "platform/engine/Engine.h"
#include "platform/image/Picture.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "widgets/GifCtrl.h"
#include "widgets/GifHelper.h"
#include "widgets/UI_CountDownImage.h"
#include "widgets/UI_ErrorPanel.h"
#include "shell/UI_LoadPanel.h"
#include "widgets/WidgetBehaviours.h"

namespace mirel {
namespace {

// Every wait in these tests is counted in steps of this length, 60 to the second, so no result
// depends on the wall clock.
constexpr float kFrame = 1.0f / 60;

void Advance(Engine& engine, double seconds) {
  for (int i = 0, n = std::max(1, static_cast<int>(seconds / kFrame + 0.5)); i < n; ++i) engine.Step(kFrame);
}

class ErrorPage : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWidgetBehaviours();
    Node& glasses = engine.GetScene().Root(Canvas::Glasses);
    Node* ray = Node::Create("Raycaster", &glasses);
    raycaster = ray->AddComponent<MirelRaycaster>();
    LayoutResult layout = LoadLayoutAsset(std::filesystem::path(MIREL_ASSETS_DIR) / "layouts", "widgets/error_page", &glasses);
    ASSERT_TRUE(layout);
    page = layout.root->GetComponent<UI_ErrorPanel>();
    ASSERT_NE(page, nullptr);
    engine.Bus().AddListener(MsgKey::ErrorPanel.text, [this] { ++hiddenBroadcasts; });
    // Init hands over the message and the action before OnEnter shows the page; a test that
    // reopens the page keeps the same order.
    page->Init("检测到您未安装天气！\n请先下载安装。", [this] { ++downloads; });
    page->OnEnter();
    Advance(engine, 0.6);
  }
  // Sends the click over the bus, as the touchpad does, and steps one frame before the caller
  // checks the counters.
  void Tap() {
    MsgKey::Send(engine.Bus(), MsgKey::TouchClick);
    engine.Step(kFrame);
  }

  Engine engine;
  // Both pointers refer to components living in the engine's scene, so they are good only as long
  // as the engine above.
  MirelRaycaster* raycaster = nullptr;
  UI_ErrorPanel* page = nullptr;
  int downloads = 0, hiddenBroadcasts = 0;
};

TEST_F(ErrorPage, ShowsTheMessageWithTheFocusOnTheDownloadButtonAndATapDownloadsInFocusMode) {
  EXPECT_EQ(page->m_tex->text, "检测到您未安装天气！\n请先下载安装。");
  EXPECT_TRUE(page->GetNode().FindChild("Panel/Download/Frame")->ActiveSelf()) << "the highlight starts on the button";
  raycaster->IsLockScreen = true;
  Tap();
  EXPECT_EQ(downloads, 1);
}

TEST_F(ErrorPage, InCursorModeATapDoesNothingAndTheCursorsClickDownloads) {
  raycaster->IsLockScreen = false;
  Tap();
  EXPECT_EQ(downloads, 0);
  // The cursor's click goes straight to the button and not over the bus, so it counts although the
  // tap before it did not.
  page->btn->OnPointerClick({960, 540});
  EXPECT_EQ(downloads, 1);
}

TEST_F(ErrorPage, HiddenItStopsListeningAndSaysSo) {
  raycaster->IsLockScreen = true;
  page->OnExit();
  EXPECT_EQ(hiddenBroadcasts, 1);
  Tap();
  EXPECT_EQ(downloads, 0) << "no longer listening";
  // Adding 10 rather than 1 tells the two actions apart: had the first one run as well, the sum
  // would be 11.
  page->Init("b", [this] { downloads += 10; });
  page->OnEnter();
  Advance(engine, 0.1);
  Tap();
  EXPECT_EQ(downloads, 10) << "the next Init replaced message and action";
}

// Frames of four plain pictures, told apart by their source name.
FramePictures Frames(int n) {
  FramePictures f;
  for (int i = 0; i < n; ++i) f.push_back(Picture::Filled(2, 2, 0xFFFFFFFF, "f" + std::to_string(i)));
  return f;
}

TEST(GifHelper, WithoutLoopItStopsOnTheLastFrameAndShownAgainItStartsFromTheFirst) {
  // The loader is static and shared by all tests, so each test that replaces it sets it back to
  // nullptr at its end.
  GifHelper::FrameLoader = [](const std::string&) { return Frames(4); };
  Engine engine;
  Node* n = Node::Create("Bubble", &engine.GetScene().Root(Canvas::Glasses));
  // Hidden while it is put together, so the path, loop and interval are in place before the player
  // is first shown.
  n->SetActive(false);
  auto* image = n->AddComponent<Image>();
  auto* gif = n->AddComponent<GifHelper>();
  gif->spritePath = "ui/gif/test";
  gif->loop = false;
  gif->m_Interval = 0.1f;
  n->SetActive(true);
  engine.Step(kFrame);
  EXPECT_EQ(gif->count, 4);
  EXPECT_EQ(image->spriteName, "ui/gif/test#0");
  // With 0.1 s a picture, the fourth one (#3) is due from about 0.3 s, and this point is at about
  // 0.37 s.
  Advance(engine, 0.35);
  EXPECT_EQ(image->spriteName, "ui/gif/test#3");
  Advance(engine, 1.0);
  EXPECT_EQ(image->spriteName, "ui/gif/test#3") << "stays on the last frame";
  EXPECT_FALSE(gif->Playing());
  n->SetActive(false);
  EXPECT_EQ(image->spriteName, "ui/gif/test#0") << "hidden: back to frame 0";
  n->SetActive(true);
  Advance(engine, 0.15);
  EXPECT_EQ(image->spriteName, "ui/gif/test#1") << "AutoPlay starts again from the first frame";
  GifHelper::FrameLoader = nullptr;
}

TEST(GifHelper, WithLoopItShowsFrameZeroForThePauseAndPlaysAgain) {
  GifHelper::FrameLoader = [](const std::string&) { return Frames(3); };
  Engine engine;
  Node* n = Node::Create("Bubble", &engine.GetScene().Root(Canvas::Glasses));
  n->SetActive(false);
  auto* image = n->AddComponent<Image>();
  auto* gif = n->AddComponent<GifHelper>();
  gif->spritePath = "p";
  // The loop flag is left at its default, which this test relies on being on.
  gif->m_Interval = 0.1f;
  gif->rateTime = 0.5f;
  n->SetActive(true);
  Advance(engine, 0.32);  // frames 0, 1, 2 shown, then the loop's frame 0
  EXPECT_EQ(image->spriteName, "p#0");
  Advance(engine, 0.3);
  EXPECT_EQ(image->spriteName, "p#0") << "the pause between loops";
  // The three pictures end at about 0.3 s and the pause of 0.5 s at about 0.8 s. This point is at
  // about 0.97 s, in the second picture of the new round.
  Advance(engine, 0.35);
  EXPECT_EQ(image->spriteName, "p#1") << "playing again";
  GifHelper::FrameLoader = nullptr;
}

TEST(GifCtrl, PlaysTheLayoutsFramesOnceOrInALoop) {
  for (bool once : {true, false}) {
    SCOPED_TRACE(once);
    Engine engine;
    Node* root = Node::Create("Anim", &engine.GetScene().Root(Canvas::Glasses));
    Node* n = Node::Create("Player", root);
    n->SetActive(false);
    auto* image = n->AddComponent<Image>();
    auto* gif = n->AddComponent<GifCtrl>();
    for (int i = 0; i < 3; ++i) {
      // The frames are hidden nodes whose Image carries the sprite; despite its name, spriteName
      // takes references to these nodes, not strings.
      Node* holder = Node::Create("F" + std::to_string(i), root);
      holder->AddComponent<Image>()->SetSprite(Picture::Filled(2, 2, 0xFFFFFFFF, ""), "f" + std::to_string(i));
      holder->SetActive(false);
      gif->spriteName.push_back(NodeRef(holder));
    }
    gif->interval = 0.1f;
    gif->rateTime = 0.2f;
    gif->playOnlyOnce = once;
    n->SetActive(true);
    Advance(engine, 0.22);
    EXPECT_EQ(image->spriteName, "f2");
    Advance(engine, 0.4);  // past the last frame's wait, the pause and one interval
    // About 0.62 s after being shown, the player that runs once still holds its last frame, while
    // the looping one is back at its first.
    EXPECT_EQ(image->spriteName, once ? "f2" : "f0");
    n->SetActive(false);
    // Hiding puts both kinds back to the first frame, even the one that had stopped on f2.
    EXPECT_EQ(image->spriteName, "f0");
    EXPECT_EQ(gif->index, 0);
  }
}

TEST(UI_LoadPanel, TurnsOneFullTurnASecondBackwardsAndStartsAgainFromZeroWhenShown) {
  Engine engine;
  Node* n = Node::Create("Spinner", &engine.GetScene().Root(Canvas::Glasses));
  n->AddComponent<UI_LoadPanel>();
  Advance(engine, 0.25);
  // A turn a second is 6 degrees a frame, so the tolerance of 6.5 allows for one frame more or
  // less.
  EXPECT_NEAR(n->localRotation.z, -90.0f, 6.5f);
  Advance(engine, 2.0);
  EXPECT_NEAR(n->localRotation.z, -90.0f, 6.5f) << "whole turns later it is where it was";
  // After 2.25 s an angle that only added up would be near -810; it has to be kept within one
  // turn.
  EXPECT_GT(n->localRotation.z, -360.0f);
  n->SetActive(false);
  n->SetActive(true);
  // Checked before any frame is stepped, so the reset must come from showing the node itself.
  EXPECT_EQ(n->localRotation.z, 0.0f);
}

TEST(UI_CountDownImage, ANegativeCountHidesAtOnceAndHidingStopsTheCount) {
  Engine engine;
  Node* n = Node::Create("CountDown", &engine.GetScene().Root(Canvas::Glasses));
  auto* text = Node::Create("Seconds", n)->AddComponent<Text>();
  auto* count = n->AddComponent<UI_CountDownImage>();
  count->mTex = Ref<Text>(text);
  count->DoCount(-1);
  EXPECT_FALSE(n->ActiveSelf());
  // Called on the node the negative count has just hidden, with no SetActive(true) between; the
  // count must run all the same.
  count->DoCount(3);
  EXPECT_EQ(text->text, "3s");
  Advance(engine, 1.0);
  EXPECT_EQ(text->text, "2s");
  n->SetActive(false);
  n->SetActive(true);
  // Two seconds are enough for a count still running to leave "2s", so the unchanged text shows
  // that being shown again does not resume it.
  Advance(engine, 2.0);
  EXPECT_EQ(text->text, "2s") << "hiding stopped the count";
}

}  // namespace
}  // namespace mirel
