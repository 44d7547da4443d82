/*
 * Checks how TweenService moves values of nodes and components over time, and how a tween ends: by
 * finishing, by being killed, or by losing its target or owner. Each test creates tweens through
 * the DO... calls, refines them through the returned handle, and then ticks the service by hand
 * with chosen frame lengths. The first tick after creation reads the start value and adds no time,
 * so tests call Frame once before they count Steps. Settings such as ease, loops or relative mode
 * are chained before that tick.
 */
#include "platform/tween/TweenService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

// A scene with one node and the tween phase driven by hand: Frame() is the frame in which the
// tweens were created (no time passes for them), Step(dt) every later frame.
struct TweenFixture : ::testing::Test {
  Scene scene;
  TweenService tweens;
  // Created through scene, which therefore has to be declared above it.
  Node* node = scene.CreateNode("Tile");

  // The length given here is not added to new tweens, but it does count for those already running.
  void Frame() { tweens.Tick(1.0f / 60.0f); }
  void Step(float dt) { tweens.Tick(dt); }
};

using TweenServiceTest = TweenFixture;

TEST_F(TweenServiceTest, ScaleStartsAtItsStartValueAndEasesWithOutQuadByDefault) {
  node->localScale = {1, 1, 1};
  tweens.DOScale(node, 3.0f, 1.0f);
  Frame();
  EXPECT_FLOAT_EQ(node->localScale.x, 1.0f);
  Step(0.5f);
  // OutQuad at half time is 0.75, so the way from 1 to 3 has reached 1 + 2 * 0.75 = 2.5.
  EXPECT_FLOAT_EQ(node->localScale.x, 1 + 2 * 0.75f);
  EXPECT_FLOAT_EQ(node->localScale.z, 1 + 2 * 0.75f);
  Step(0.5f);
  EXPECT_EQ(node->localScale, Vec3(3, 3, 3));
}

TEST_F(TweenServiceTest, EachNodePropertyReachesItsEndValue) {
  auto* image = node->AddComponent<Image>();
  auto* group = node->AddComponent<OpacityGroup>();
  Node* label = scene.CreateNode("Label", node);
  auto* text = label->AddComponent<Text>();
  image->fillAmount = 0;

  tweens.DOAnchorPos(node, {10, 20}, 0.3f);
  tweens.DORotate(node, {0, 0, 90}, 0.3f);
  tweens.DOSizeDelta(node, {300, 200}, 0.3f);
  tweens.DOFillAmount(image, 0.5f, 0.3f);
  tweens.DOFade(group, 0.25f, 0.3f);
  tweens.DOFade(text, 0.0f, 0.3f);
  tweens.DOColor(image, Color(1, 0, 0, 1), 0.3f);
  Frame();
  // 18 frames of 1/60 s make up the 0.3 s. The last one must land on the exact end values,
  // whatever rounding has built up in the elapsed time.
  for (int i = 0; i < 18; ++i) Step(1.0f / 60.0f);

  EXPECT_EQ(node->anchoredPosition, Vec2(10, 20));
  EXPECT_EQ(node->localRotation, Vec3(0, 0, 90));
  EXPECT_EQ(node->sizeDelta, Vec2(300, 200));
  EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  // Fading a Text changes the alpha of its colour, while fading a group changes the group's own
  // alpha.
  EXPECT_FLOAT_EQ(text->color.a, 0.0f);
  EXPECT_EQ(image->color, Color(1, 0, 0, 1));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenServiceTest, MoveTweensTheWorldPositionAndAxisVariantsLeaveTheOtherAxis) {
  Node* child = scene.CreateNode("Child", node);
  node->anchoredPosition = {100, 0};
  // The target is a world position although the parent sits at x = 100, so the tween has to
  // convert it for the child.
  tweens.DOMove(child, {500, 400}, 0.2f);
  Frame();
  Step(0.2f);
  EXPECT_NEAR(child->Position().x, 500, 1e-3);
  EXPECT_NEAR(child->Position().y, 400, 1e-3);

  tweens.DOMoveX(child, 700, 0.2f);
  // Runs together with the child's X tween. The parent moves vertically meanwhile, which must not
  // disturb the child's world X.
  tweens.DOAnchorPosY(node, 50, 0.2f);
  Frame();
  Step(0.2f);
  EXPECT_NEAR(child->Position().x, 700, 1e-3);
  EXPECT_NEAR(node->anchoredPosition.y, 50, 1e-3);
  EXPECT_FLOAT_EQ(node->anchoredPosition.x, 100);
}

TEST_F(TweenServiceTest, CompletionRunsOnceAtTheEndOnlyAndOnUpdateEveryFrame) {
  int done = 0, updates = 0;
  auto t = tweens.DOAnchorPosX(node, 100, 0.1f).OnComplete([&] { ++done; }).OnUpdate([&] { ++updates; });
  EXPECT_TRUE(t.IsPlaying());
  Frame();
  // Five frames are about 0.083 s of the 0.1 s, so completion has to wait for the sixth.
  for (int i = 0; i < 5; ++i) Step(1.0f / 60.0f);
  EXPECT_EQ(done, 0);
  Step(1.0f / 60.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsPlaying());
  Step(1.0f / 60.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(updates, 7);  // the creation frame and six more
}

TEST_F(TweenServiceTest, RelativeMovesOnOnePropertyAddUp) {
  node->anchoredPosition = {0, 10};
  tweens.DOAnchorPosY(node, 100, 0.2f).SetRelative();
  Frame();
  Step(0.05f);
  tweens.DOAnchorPosY(node, 50, 0.3f).SetRelative().SetEase(Ease::Linear);
  // Starts the second tween and also gives the first, already a quarter through its time, another
  // 1/60 s.
  Frame();
  for (int i = 0; i < 40; ++i) Step(1.0f / 60.0f);
  // 10 + 100 + 50: each relative tween adds only its own progress, so overlapping in time loses
  // nothing.
  EXPECT_NEAR(node->anchoredPosition.y, 160, 1e-3);
  EXPECT_FLOAT_EQ(node->anchoredPosition.x, 0);
}

TEST_F(TweenServiceTest, RelativeTweenAddsToChangesMadeMeanwhileButAbsoluteOneOverrides) {
  node->anchoredPosition = {0, 0};
  tweens.DOAnchorPosX(node, 100, 1.0f).SetRelative().SetEase(Ease::Linear);
  Frame();
  Step(0.5f);
  node->anchoredPosition.x += 1000;  // someone else moves the node
  Step(0.5f);
  // 50 before the outside change, 1000 from it and 50 after it. The relative tween adds steps to
  // the current value.
  EXPECT_NEAR(node->anchoredPosition.x, 1100, 1e-3);

  tweens.DOAnchorPosX(node, 0, 1.0f).SetEase(Ease::Linear);
  Frame();
  Step(0.5f);
  // The absolute tween computes from its own start and end, so this value is overwritten by the
  // next step.
  node->anchoredPosition.x = 5000;
  Step(0.5f);
  EXPECT_FLOAT_EQ(node->anchoredPosition.x, 0);
}

TEST_F(TweenServiceTest, LoopsRestartIncrementAndYoyo) {
  struct Case {
    LoopType type;
    int count;
    std::vector<float> samples;  // value after each 0.5 s step of a 1 s linear tween 0 -> 10
  };
  // Samples at a loop boundary show the new loop's start, except after the last loop, which keeps
  // its end. Incremental shifts each loop by 10, so three loops end at 30; Yoyo ends at 0 or 10
  // for an even or odd count. The extra last sample checks that the value then stays put.
  const Case cases[] = {
      {LoopType::Restart, 2, {5, 0, 5, 10, 10}},  // at 1.0 the second loop begins again at 0
      {LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30, 30}},
      {LoopType::Yoyo, 2, {5, 10, 5, 0, 0}},  // out and back
      {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10, 10}},
  };
  for (const auto& c : cases) {
    // Drops whatever the previous case may have left, so that it cannot write to the same node.
    tweens.Clear();
    node->anchoredPosition = {0, 0};
    int done = 0;
    tweens.DOAnchorPosX(node, 10, 1.0f).SetEase(Ease::Linear).SetLoops(c.count, c.type).OnComplete([&] { ++done; });
    Frame();
    std::vector<float> got;
    for (size_t i = 0; i < c.samples.size(); ++i) {
      Step(0.5f);
      got.push_back(node->anchoredPosition.x);
    }
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.samples[i], 1e-4) << static_cast<int>(c.type) << " x" << c.count << " sample " << i;
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenServiceTest, RestartLoopJumpsBackToTheStartAtEachLoop) {
  node->anchoredPosition = {0, 0};
  tweens.DOAnchorPosX(node, 10, 1.0f).SetEase(Ease::Linear).SetLoops(3);
  Frame();
  Step(1.25f);
  // A step that crosses a boundary carries the rest over: 1.25 s is 0.25 s into the second loop,
  // which gives 2.5.
  EXPECT_NEAR(node->anchoredPosition.x, 2.5f, 1e-4);
  Step(1.0f);
  EXPECT_NEAR(node->anchoredPosition.x, 2.5f, 1e-4);
}

TEST_F(TweenServiceTest, EndlessLoopsNeverCompleteUntilKilled) {
  int done = 0;
  // A count of -1 repeats without end, and Incremental keeps the angle growing instead of
  // returning to 0.
  auto t = tweens.DORotate(node, {0, 0, 360}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  t.OnComplete([&] { ++done; });
  Frame();
  for (int i = 0; i < 100; ++i) Step(0.25f);
  // 100 steps of 0.25 s are 25 loops, so 25 full turns have added up.
  EXPECT_NEAR(node->localRotation.z, 360 * 25, 0.5);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(done, 0);
  t.Kill();
  EXPECT_FALSE(t.IsPlaying());
  Step(0.25f);
  EXPECT_NEAR(node->localRotation.z, 360 * 25, 0.5);
  EXPECT_EQ(done, 0);
}

TEST_F(TweenServiceTest, KillWithoutCompletingLeavesTheValueAndSkipsTheCompletion) {
  struct Case {
    KillMode mode;
    float expected;
    int done;
  };
  // Stop leaves the eased halfway value of 0.75 and makes no callback; Complete jumps to the end
  // value and reports completion once.
  for (const auto& c : {Case{KillMode::Stop, 0.75f, 0}, Case{KillMode::Complete, 1.0f, 1}}) {
    node->localScale = {0, 0, 0};
    int done = 0;
    auto t = tweens.DOScale(node, 1.0f, 1.0f).OnComplete([&] { ++done; });
    Frame();
    Step(0.5f);
    t.Kill(c.mode);
    EXPECT_FLOAT_EQ(node->localScale.x, c.expected);
    EXPECT_EQ(done, c.done);
    Step(1.0f);
    EXPECT_FLOAT_EQ(node->localScale.x, c.expected);
    EXPECT_EQ(done, c.done);
    t.Kill(KillMode::Complete);  // a second kill does nothing
    EXPECT_EQ(done, c.done);
  }
}

TEST_F(TweenServiceTest, CompletingATweenThatHasNotStartedReadsItsStartFirst) {
  node->anchoredPosition = {40, 0};
  auto t = tweens.DOAnchorPosX(node, 10, 1.0f).SetRelative();
  // No tick has run yet, so the start of 40 must be read now before the relative 10 is added.
  // Without it the end value would have no base.
  t.Complete();
  EXPECT_FLOAT_EQ(node->anchoredPosition.x, 50);
}

TEST_F(TweenServiceTest, KillNodeEndsItsTweensAndThoseOfItsComponentsOnly) {
  auto* image = node->AddComponent<Image>();
  Node* other = scene.CreateNode("Other");
  int done = 0;
  tweens.DOScale(node, 2.0f, 1.0f).OnComplete([&] { ++done; });
  tweens.DOFillAmount(image, 0.0f, 1.0f).OnComplete([&] { ++done; });
  tweens.DOScale(other, 2.0f, 1.0f);
  Frame();
  // Counts the scale tween on the node as well as the fill tween on its Image.
  EXPECT_EQ(tweens.CountOf(node), 2);
  EXPECT_EQ(tweens.Kill(node, KillMode::Complete), 2);
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(node->localScale.x, 2.0f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
  EXPECT_EQ(tweens.CountOf(node), 0);
  EXPECT_EQ(tweens.CountOf(other), 1);
  // The return value is the number of tweens ended, and none are left here.
  EXPECT_EQ(tweens.Kill(node), 0);
}

TEST_F(TweenServiceTest, ATweenWhoseNodeOrComponentIsDestroyedEndsSilently) {
  struct Case {
    const char* name;
    bool flushFirst;  // the flush has removed the target, or it is only marked yet
  };
  for (const auto& c : {Case{"marked", false}, Case{"flushed", true}}) {
    Node* doomed = scene.CreateNode("Doomed");
    Node* parent = scene.CreateNode("Parent");
    Node* child = scene.CreateNode("Child", parent);
    Node* holder = scene.CreateNode("Holder");
    auto* image = holder->AddComponent<Image>();
    int done = 0, updates = 0;
    auto moved = tweens.DOScale(doomed, 2.0f, 0.5f).OnComplete([&] { ++done; });
    auto inner = tweens.DOAnchorPos(child, {5, 5}, 0.5f).OnComplete([&] { ++done; });
    auto faded = tweens.DOFade(image, 0.0f, 0.5f).OnComplete([&] { ++done; }).OnUpdate([&] { ++updates; });
    // All three tweens start while their targets still exist; the case then removes a node, a
    // parent and a single component.
    Frame();
    Step(0.1f);
    Destroy(doomed);
    Destroy(parent);  // takes the child along
    Destroy(image);
    if (c.flushFirst) scene.FlushDestroyed();
    int before = updates;
    // Brings the total to 0.6 s, past the 0.5 s duration, so a surviving tween would have
    // completed and raised done.
    Step(0.5f);
    EXPECT_EQ(done, 0) << c.name;
    EXPECT_EQ(updates, before) << c.name;
    EXPECT_FALSE(moved.IsPlaying()) << c.name;
    EXPECT_FALSE(inner.IsPlaying()) << c.name;
    EXPECT_FALSE(faded.IsPlaying()) << c.name;
    moved.Kill(KillMode::Complete);  // on a dead target: still silent
    EXPECT_EQ(done, 0) << c.name;
    EXPECT_EQ(tweens.ActiveCount(), 0u) << c.name;
    // For the "marked" case this is the first flush, and it removes the nodes before the next
    // round.
    scene.FlushDestroyed();
  }
}

TEST_F(TweenServiceTest, AnOwnedTweenEndsSilentlyWhenItsOwnerIsDisabledOrDestroyed) {
  for (int how = 0; how < 2; ++how) {
    auto owner = std::make_shared<TaskOwner>();
    int done = 0;
    node->localScale = {1, 1, 1};
    auto t = tweens.DOScale(node, 2.0f, 0.5f).SetOwner(owner).OnComplete([&] { ++done; });
    Frame();
    Step(0.25f);
    // Kept before the owner goes away: OutQuad at half time gives 1 + 0.75 = 1.75, and the scale
    // must stay there.
    float mid = node->localScale.x;
    if (how == 0)
      owner->Disable();
    else
      owner.reset();
    // Long enough to finish the tween if it were still running.
    Step(0.5f);
    EXPECT_FLOAT_EQ(node->localScale.x, mid) << how;
    EXPECT_EQ(done, 0) << how;
    EXPECT_FALSE(t.IsActive()) << how;
  }
}

TEST_F(TweenServiceTest, TweensCreatedDuringTheTweenPhaseStartNextFrame) {
  node->anchoredPosition = {0, 0};
  // Declared outside the callback so that the handle can be checked after the callback has
  // returned.
  Tween second;
  tweens.DOAnchorPosX(node, 10, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
    second = tweens.DOAnchorPosY(node, 10, 1.0f).SetEase(Ease::Linear);
  });
  Frame();
  Step(0.1f);  // the first ends here and creates the second
  EXPECT_FLOAT_EQ(node->anchoredPosition.y, 0);
  EXPECT_TRUE(second.IsPlaying());
  // Unlike a tween created between ticks, this one gets no extra frame without time: 0.5 s of 1 s
  // puts it at 5.
  Step(0.5f);  // its first frame: it started this frame and counts this frame's time
  EXPECT_NEAR(node->anchoredPosition.y, 5, 1e-4);
}

TEST_F(TweenServiceTest, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
  node->anchoredPosition = {0, 0};
  tweens.DOAnchorPosX(node, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frame();
  Step(0.25f);
  EXPECT_FLOAT_EQ(node->anchoredPosition.x, 0);
  node->anchoredPosition.x = 4;  // moved during the delay: the tween starts from here
  Step(0.5f);                    // 0.25 s of delay left, then 0.25 s of tween
  // The remaining way is 10 - 4 = 6, and a quarter of it is done: 4 + 1.5 = 5.5.
  EXPECT_NEAR(node->anchoredPosition.x, 4 + 6 * 0.25f, 1e-4);
}

TEST_F(TweenServiceTest, PauseHoldsTheTweenAndPlayResumesIt) {
  node->anchoredPosition = {0, 0};
  auto t = tweens.DOAnchorPosX(node, 10, 1.0f).SetEase(Ease::Linear);
  Frame();
  Step(0.5f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // A paused tween is still held by the service; it is just not playing.
  EXPECT_TRUE(t.IsActive());
  Step(0.25f);
  EXPECT_FLOAT_EQ(node->anchoredPosition.x, 5);
  t.Play();
  Step(0.25f);
  // Only the 0.5 s and 0.25 s outside the pause count, so the value is 7.5 and not 10.
  EXPECT_FLOAT_EQ(node->anchoredPosition.x, 7.5f);
}

TEST_F(TweenServiceTest, ZeroDurationLandsOnTheEndAtOnceAndNullTargetsAreRefused) {
  LogCapture capture;
  int done = 0;
  tweens.DOScale(node, 4.0f, 0).OnComplete([&] { ++done; });
  // A zero duration finishes in the creation frame itself, completion callback included.
  Frame();
  EXPECT_FLOAT_EQ(node->localScale.x, 4.0f);
  EXPECT_EQ(done, 1);

  // A null target logs an error and gives a handle that never plays, yet it still accepts the
  // chained calls. Its completion callback does not run even through Complete.
  auto none = tweens.DOScale(nullptr, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  EXPECT_FALSE(none.IsPlaying());
  none.Complete();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "DOScale"));
}

TEST_F(TweenServiceTest, GenericTweenWithoutTokenRunsAndWithAnExpiredTokenEnds) {
  float value = 0;
  // Without a token nothing tells the service when the captured variables go away, so value has to
  // outlive the tween.
  tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 8.0f, 0.5f);
  auto token = std::make_shared<int>(0);
  float other = 0;
  // The weak pointer serves only as a sign of life; the int it points to is never read. The second
  // argument leaves this tween without an owner.
  tweens.To<float>(std::weak_ptr<const void>(token), nullptr, [&] { return other; }, [&](float v) { other = v; }, 8.0f,
                   0.5f);
  Frame();
  // Expires after the start frame, when no time has passed, so other must still be 0 after the
  // full duration.
  token.reset();
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 8.0f);
  EXPECT_FLOAT_EQ(other, 0.0f);
}

TEST_F(TweenServiceTest, ClearEndsEveryTweenSilently) {
  int done = 0;
  tweens.DOScale(node, 2.0f, 1.0f).OnComplete([&] { ++done; });
  Frame();
  tweens.Clear();
  // Would have completed the tween, so done staying 0 shows that Clear neither finishes tweens nor
  // reports them.
  Step(1.0f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace mirel
