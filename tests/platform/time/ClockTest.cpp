/*
 * Checks how a clock turns raw frame lengths into frame count, frame delta, total time and fixed
 * steps. Each test feeds a ManualClock through Advance and reads the results afterwards, so
 * outcomes do not depend on the machine's speed; the last test alone measures real time.
 * FixedSteps is read once after each Advance.
 */
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace mirel {
namespace {

TEST(ClockTest, ManualFramesAccumulateTimeAndCount) {
  ManualClock clock;
  EXPECT_EQ(clock.FrameCount(), 0u);
  clock.Advance(0.25f);
  clock.Advance(0.125f);
  EXPECT_EQ(clock.FrameCount(), 2u);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.125f);
  // Both deltas are exact binary fractions, so the sum 0.375 carries no rounding error.
  EXPECT_DOUBLE_EQ(clock.Time(), 0.375);
}

TEST(ClockTest, ManualClockMeasuresItsConfiguredStep) {
  ManualClock clock(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(clock.MeasureDelta(), 1.0f / 30.0f);
  clock.SetFrameStep(0.01f);
  EXPECT_FLOAT_EQ(clock.MeasureDelta(), 0.01f);
}

TEST(ClockTest, BadDeltasCountAsZeroAndLongFramesAreCut) {
  ManualClock clock;
  clock.Advance(-1.0f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.0f);
  clock.Advance(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.0f);
  clock.Advance(10.0f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), clock.MaxDeltaTime());
  clock.SetMaxDeltaTime(2.0f);
  clock.Advance(10.0f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 2.0f);
  // Negative, NaN and overlong frames are corrected in length but still counted as frames.
  EXPECT_EQ(clock.FrameCount(), 4u);
}

TEST(ClockTest, FixedStepsFollowFiftyPerSecondWhateverTheFrameRate) {
  struct Case {
    float frame;
    int frames;
    int expectedSteps;
  };
  // The fixed step is 0.02 s, so a 0.1 s frame yields five. That row also needs the default
  // maximum delta to let 0.1 s through uncut.
  const Case cases[] = {
      {1.0f / 50.0f, 50, 50},  // one step per frame
      {1.0f / 60.0f, 60, 50},  // some frames run none
      {1.0f / 25.0f, 25, 50},  // two per frame
      {0.1f, 10, 50},
  };
  for (const auto& c : cases) {
    ManualClock clock;
    int total = 0;
    for (int i = 0; i < c.frames; ++i) {
      clock.Advance(c.frame);
      total += clock.FixedSteps();
    }
    EXPECT_EQ(total, c.expectedSteps) << "frame " << c.frame;
  }
}

TEST(ClockTest, SixtyHertzFramesSpreadFixedStepsEvenly) {
  ManualClock clock;
  std::vector<int> steps;
  for (int i = 0; i < 6; ++i) {
    clock.Advance(1.0f / 60.0f);
    steps.push_back(clock.FixedSteps());
  }
  // 6 frames of 1/60 s are 0.1 s: five fixed steps, never two in one frame.
  int total = 0;
  for (int s : steps) {
    EXPECT_LE(s, 1);
    total += s;
  }
  EXPECT_EQ(total, 5);
}

TEST(ClockTest, RealClockFirstFrameIsZeroAndLaterOnesAreNotNegative) {
  RealClock clock;
  // The first measurement has no earlier reading to subtract, hence zero. Later ones may also be
  // zero when two calls fall close together.
  EXPECT_FLOAT_EQ(clock.MeasureDelta(), 0.0f);
  EXPECT_GE(clock.MeasureDelta(), 0.0f);
}

}  // namespace
}  // namespace mirel
