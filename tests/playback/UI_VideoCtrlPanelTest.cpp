// The video control panel: the tap table, the idle hide and lock on the manual clock, the time
// texts and timeline ranges, the speeds and the end of the media on the real player.
#include "playback/UI_VideoCtrlPanel.h"

#include <gtest/gtest.h>

#include "PlaybackFixture.h"
#include "input/MirelRaycaster.h"
#include "playback/UI_MySlider.h"

namespace mirel {
namespace {

using Panel = ControlPanelFixture;

// Tests the control panel's timing, texts and playback on ControlPanelFixture. Two kinds of time
// are in play: Advance moves the manual clock, which drives taps, idle hiding and locking, while
// Until also waits in real time for the player to work through a clip made by ffmpeg. The
// fixture's lock callbacks count their calls and keep the unlock action, so a test can run it. The
// text and range tests call static functions and need no panel. The last test adds a timeline
// slider and moves it with the cursor and phone touches.
TEST_F(Panel, TapsWithinFourTenthsOfASecondFollowTheTapTable) {
  const std::string clip = Clip("clip.mp4", 8);
  ASSERT_TRUE(panel_->PlayVideo(clip, 3, false, 0));
  ASSERT_TRUE(Until([&] { return media_.Player().IsPlaying(); })) << media_.Player().ErrorText();

  // One tap: the overlay toggles 0.4 s later, not before.
  ASSERT_FALSE(panel_->contentIsShow);
  panel_->OnPanelClick();
  // 0.35 s and then 0.45 s lie on either side of the 0.4 s delay, so rounding in the summed frames
  // cannot decide the result.
  Advance(0.35f);
  EXPECT_FALSE(panel_->contentIsShow);
  Advance(0.1f);
  EXPECT_TRUE(panel_->contentIsShow) << "single tap shows the overlay";
  // Back at zero, so the next tap counts as a first one.
  EXPECT_EQ(panel_->clickIndex, 0);
  panel_->OnPanelClick();
  Advance(0.45f);
  EXPECT_FALSE(panel_->contentIsShow) << "single tap on the shown overlay hides it";

  // Two quick taps: pause (and the overlay), no single-tap action afterwards.
  panel_->OnPanelClick();
  Advance(0.2f);
  panel_->OnPanelClick();
  EXPECT_TRUE(panel_->LockRay) << "paused";
  EXPECT_TRUE(Shown(panel_->playButton));
  EXPECT_FALSE(Shown(panel_->pauseButton));
  EXPECT_TRUE(panel_->contentIsShow);
  // Goes past the first tap's 0.4 s deadline; a single tap still pending would have hidden the
  // overlay by now.
  Advance(0.6f);
  EXPECT_TRUE(panel_->contentIsShow) << "the cancelled single tap never ran";
  // LockRay changes at once, but the real player reports its pause later, hence the wait.
  ASSERT_TRUE(Until([&] { return media_.Player().IsPaused(); }));

  // Three quick taps: the second plays again, the third starts a new cycle whose single tap
  // follows 0.4 s later.
  panel_->OnPanelClick();
  Advance(0.1f);
  panel_->OnPanelClick();
  EXPECT_FALSE(panel_->LockRay) << "playing again";
  Advance(0.1f);
  // The new cycle counts from this tap, not from the first: nothing happens after 0.35 s, and the
  // overlay hides by 0.45 s.
  panel_->OnPanelClick();
  Advance(0.35f);
  EXPECT_TRUE(panel_->contentIsShow);
  Advance(0.1f);
  EXPECT_FALSE(panel_->contentIsShow) << "the third tap's single action";
}

TEST_F(Panel, TheOverlayHidesAfterTenIdleSecondsAndTheScreenLocksTwentySecondsLater) {
  panel_->ShowCtrlPanel();
  Advance(9.9f);
  EXPECT_TRUE(panel_->contentIsShow);
  // A touch on the phone restarts the count.
  engine_.GetInput().Push(InputEvent::Down({100, 100}));
  engine_.Step(0.05f);
  engine_.GetInput().Push(InputEvent::Up({100, 100}));
  engine_.Step(0.05f);
  // By now about 19.8 s have passed since the overlay was shown, so it would be gone had the touch
  // not restarted the count.
  Advance(9.8f);
  EXPECT_TRUE(panel_->contentIsShow) << "the touch restarted the idle count";
  Advance(0.3f);
  EXPECT_FALSE(panel_->contentIsShow) << "hidden 10 s after the last touch";
  // Ends just short of 20 s after hiding, and the next 0.4 s goes past it.
  Advance(19.8f);
  EXPECT_EQ(locks_, 0);
  Advance(0.4f);
  EXPECT_EQ(locks_, 1) << "locked 20 s after hiding";
  EXPECT_TRUE(panel_->screenIsLock);
  Advance(60);
  EXPECT_EQ(locks_, 1) << "no idle counting while locked";
  ASSERT_TRUE(unlock_);
  // Runs the action the panel handed to lockScreen, as a lock screen would on unlocking; it clears
  // the lock flag and the idle count.
  unlock_();
  EXPECT_FALSE(panel_->screenIsLock);
  EXPECT_EQ(panel_->lostTime, 0);
}

TEST_F(Panel, LeavingWhileLockedTakesTheLockScreenAway) {
  panel_->ManualLock();
  EXPECT_EQ(locks_, 1);
  EXPECT_TRUE(panel_->screenIsLock);
  // Deactivating calls unlockScreen, and the fixture's version runs the stored action, which
  // clears the flag.
  root_->SetActive(false);
  EXPECT_EQ(unlocks_, 1);
  EXPECT_FALSE(panel_->screenIsLock);
  root_->SetActive(true);
  root_->SetActive(false);
  EXPECT_EQ(unlocks_, 1) << "nothing to take away when not locked";
}

TEST_F(Panel, NothingIsCountedWhilePaused) {
  panel_->ShowCtrlPanel();
  panel_->MediaPause();
  // Longer than the 10 s to hide and the 20 s to lock put together, so counting in the pause would
  // show in both checks.
  Advance(65);
  EXPECT_TRUE(panel_->contentIsShow);
  EXPECT_EQ(locks_, 0);
  panel_->MediaPlay();
  Advance(10.1f);
  EXPECT_FALSE(panel_->contentIsShow);
}

TEST(VideoCtrlPanelTexts, ProgressAndTimeTexts) {
  EXPECT_EQ(UI_VideoCtrlPanel::FormatProcess(0.5f), "50.00%");
  EXPECT_EQ(UI_VideoCtrlPanel::FormatProcess(0.0f), "0.00%");
  EXPECT_EQ(UI_VideoCtrlPanel::FormatProcess(1.0f), "100.00%");
  // Rounded to two decimals, not cut off.
  EXPECT_EQ(UI_VideoCtrlPanel::FormatProcess(0.12345f), "12.35%");
  struct Case {
    double seconds;
    const char* text;
  };
  // Part seconds are dropped, so 59.9 stays at 00:59. The hour appears from 3600 on, without a
  // leading zero, and a negative time counts as zero.
  const Case cases[] = {{0, "00:00"},        {59.9, "00:59"},      {61, "01:01"},    {3599.5, "59:59"},
                        {3600, "1:00:00"},   {3725, "1:02:05"},    {36000, "10:00:00"}, {-3, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(UI_VideoCtrlPanel::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(VideoCtrlPanelTexts, LiveStreamsShowTheirSeekableRange) {
  struct Case {
    double duration;
    std::vector<MediaTimeRange> seekable;
    double start, length;
  };
  // A huge or negative length means live and 0 means unknown. With {100, 30} and {140, 20} the
  // span runs from 100 to 160, so the length is 60 and takes in the gap from 130 to 140.
  const Case cases[] = {
      {125, {}, 0, 125},                                  // a file: its whole length
      {0, {}, 0, 0},                                      // nothing known yet
      {3e10, {{100, 30}}, 100, 30},                       // live: the seekable range
      {3e10, {{100, 30}, {140, 20}}, 100, 60},            // several ranges: their span
      {-1, {{7, 3}}, 7, 3},                               // no duration at all: live
      {3e10, {}, 0, 0},                                   // live with nothing seekable yet
  };
  for (const Case& c : cases) {
    const MediaTimeRange r = UI_VideoCtrlPanel::TimelineRange(c.duration, c.seekable);
    EXPECT_DOUBLE_EQ(r.start, c.start) << c.duration;
    EXPECT_DOUBLE_EQ(r.duration, c.length) << c.duration;
  }
}

TEST_F(Panel, LeavingResetsTheRateToTheNormalSpeed) {
  const std::string clip = Clip("clip.mp4", 4);
  ASSERT_TRUE(panel_->PlayVideo(clip, 1, false, 0));
  // The argument is an index into Speeds, not a rate: index 4 plays at 2.0.
  panel_->OnSpeedScaleClick(4);
  EXPECT_FLOAT_EQ(media_.Player().PlaybackRate(), 2.0f);
  EXPECT_EQ(panel_->currentSpeedScale, 4);
  panel_->UnActive();
  EXPECT_EQ(panel_->currentSpeedScale, 1);
  EXPECT_FLOAT_EQ(media_.Player().PlaybackRate(), panel_->Speeds[1]);
  EXPECT_FLOAT_EQ(panel_->Speeds[1], 1.0f);
  EXPECT_FALSE(root_->ActiveSelf());
}

TEST_F(Panel, TheEndOfAnEpisodeClicksNextAndTheLastOneStaysPausedAtTheStart) {
  const std::string clip = Clip("short.mp4", 2);
  int nexts = 0;
  // -1 means the finished event has not come yet, as the fraction it carries is never negative
  // here.
  float played = -1;
  panel_->OnFinishedPlayingEvent = [&](float f) { played = f; };
  engine_.Step(0.02f);  // Start: nextBtn found
  ASSERT_NE(panel_->nextBtn.Get(), nullptr);
  // The handler only counts clicks and opens nothing, so the finished clip stays in the player for
  // the second half.
  panel_->nextBtn->OnClickEvent.Add(this, [&](Vec2) { ++nexts; });

  ASSERT_TRUE(panel_->PlayVideo(clip, 3, /*lastone=*/false, 0));
  EXPECT_TRUE(Shown(panel_->nextButton));
  ASSERT_TRUE(Until([&] { return nexts == 1; })) << media_.Player().ErrorText();
  EXPECT_GT(played, 0.9f);
  EXPECT_FALSE(panel_->LockRay) << "playing on";

  // The last episode: paused at the start with the play button.
  panel_->OnFullScreenClick(clip, 3, /*lastone=*/true);
  EXPECT_FALSE(Shown(panel_->nextButton));
  // The clip is at its end, so it is rewound and played to reach the end a second time, now as the
  // last episode.
  media_.Player().Rewind();
  media_.Player().Play();
  // Set back so that the wait below cannot pass on the first ending.
  played = -1;
  ASSERT_TRUE(Until([&] { return played >= 0; }));
  ASSERT_TRUE(Until([&] { return media_.Player().CurrentTimeSeconds() < 0.2 && media_.Player().IsPaused(); }));
  // Still 1: the end of the last episode does not click next.
  EXPECT_EQ(nexts, 1);
  EXPECT_TRUE(Shown(panel_->playButton));
  EXPECT_TRUE(panel_->LockRay);
}

TEST_F(Panel, TheTimeTextAndTimelineFollowThePlayer) {
  const std::string clip = Clip("clip.mp4", 6);
  ASSERT_TRUE(panel_->PlayVideo(clip, 1, false, 0));
  ASSERT_TRUE(Until([&] { return media_.Player().CurrentTimeSeconds() > 1.0; }));
  // Paused before the seek, so the position stays at 3 s while the text and the slider are
  // compared.
  media_.Player().Pause();
  media_.Player().Seek(3.0);
  ASSERT_TRUE(Until([&] { return std::abs(media_.Player().CurrentTimeSeconds() - 3.0) < 0.05; }));
  // Gives the panel a frame to take the settled position into its text and slider; 3 s of 6 s is
  // 0.5.
  engine_.Step(0.02f);
  EXPECT_EQ(panel_->TimeText(), "00:03 / 00:06");
  EXPECT_NEAR(panel_->SliderValue(), 0.5f, 0.01f);
  EXPECT_EQ(panel_->ProcessString(), "50.00%");
  // A direct seek to a fraction of the timeline.
  panel_->SeekToFraction(0.25f);
  ASSERT_TRUE(Until([&] { return std::abs(media_.Player().CurrentTimeSeconds() - 1.5) < 0.05; }));
}

}  // namespace
}  // namespace mirel

namespace mirel {
namespace {

TEST_F(Panel, PressingTheTimelinePausesDraggingSeeksAndReleasingPlaysOn) {
  const std::string clip = Clip("clip.mp4", 6);
  Node* timeline = Node::Create("Timeline", root_);
  // Anchors and pivot at zero with a fixed size give the bar a plain 1000 by 40 area.
  timeline->anchorMin = timeline->anchorMax = {0, 0};
  timeline->pivot = {0, 0};
  timeline->anchoredPosition = {100, 100};
  timeline->sizeDelta = {1000, 40};
  auto* slider = timeline->AddComponent<UI_MySlider>();
  engine_.Step(0.02f);
  ASSERT_EQ(slider->uI_VideoCtrlPanel.Get(), panel_) << "found among the ancestors";
  ASSERT_TRUE(panel_->PlayVideo(clip, 1, false, 0));
  ASSERT_TRUE(Until([&] { return media_.Player().IsPlaying(); }));
  media_.Player().Seek(0.5);  // well before the point the drag goes to
  int ups = 0;
  slider->OnPointUpEvent.Add(this, [&] { ++ups; });

  const Vec2 saved = MirelRaycaster::PointPos;
  const Rect r = timeline->WorldRect();
  // Turns a fraction of the bar's width into a point at half its height; a negative fraction lands
  // to the left of the bar.
  auto along = [&](float f) { return Vec2{r.x + f * r.width, r.y + r.height / 2}; };
  MirelRaycaster::PointPos = along(0.25f);  // a quarter along, inside
  slider->OnPointerEnter(MirelRaycaster::PointPos);
  // The touch at {500, 500} only says that the phone is pressed; where on the bar it acts comes
  // from PointPos.
  engine_.GetInput().Push(InputEvent::Down({500, 500}));
  engine_.Step(0.02f);
  EXPECT_TRUE(slider->isClick);
  MirelRaycaster::PointPos = along(0.75f);  // dragged to three quarters
  engine_.Step(0.02f);
  EXPECT_NEAR(slider->Value(), 0.75f, 0.001f);
  // 0.75 of 6 s is 4.5 s, well away from the 0.5 s set earlier, so the drag must have moved the
  // player.
  ASSERT_TRUE(Until([&] { return std::abs(media_.Player().CurrentTimeSeconds() - 4.5) < 0.1; }))
      << media_.Player().CurrentTimeSeconds();
  EXPECT_TRUE(media_.Player().IsPaused()) << "paused while held";
  engine_.GetInput().Push(InputEvent::Up({500, 500}));
  engine_.Step(0.02f);
  EXPECT_FALSE(slider->isClick);
  EXPECT_EQ(ups, 1);
  ASSERT_TRUE(Until([&] { return media_.Player().IsPlaying(); })) << "playing on after the release";

  // A press outside the bar does not take hold of it.
  MirelRaycaster::PointPos = along(-0.1f);
  // The slider was entered before and never told of an exit, so the press has to be judged by the
  // cursor's position.
  engine_.GetInput().Push(InputEvent::Down({500, 500}));
  engine_.Step(0.02f);
  EXPECT_FALSE(slider->isClick);
  engine_.GetInput().Push(InputEvent::Up({500, 500}));
  engine_.Step(0.02f);
  // PointPos is static, so the old value goes back for the tests that follow.
  MirelRaycaster::PointPos = saved;
}

}  // namespace
}  // namespace mirel
