/*
 * Checks easing curves at fixed points, the handling of progress outside 0 to 1, and the
 * conversion between curves and their names.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <limits>

namespace mirel {
namespace {

TEST(EaseTest, CurvesGiveTheirKnownValuesAtQuarterPoints) {
  struct Case {
    Ease ease;
    float at0, at25, at50, at100;
  };
  // The values follow from the formulas: OutCubic at 0.25 is 1 - 0.75^3 = 0.578125, and InOutQuad
  // is 2 * 0.25^2 = 0.125.
  const Case cases[] = {
      {Ease::Linear, 0, 0.25f, 0.5f, 1},
      {Ease::InQuad, 0, 0.0625f, 0.25f, 1},
      {Ease::OutQuad, 0, 0.4375f, 0.75f, 1},
      {Ease::InOutQuad, 0, 0.125f, 0.5f, 1},
      {Ease::InCubic, 0, 0.015625f, 0.125f, 1},
      {Ease::OutCubic, 0, 0.578125f, 0.875f, 1},
      {Ease::InOutCubic, 0, 0.0625f, 0.5f, 1},
      {Ease::InSine, 0, 0.0761205f, 0.2928932f, 1},
      {Ease::OutSine, 0, 0.3826834f, 0.7071068f, 1},
      {Ease::InOutSine, 0, 0.1464466f, 0.5f, 1},
      {Ease::OutBack, 0, 0.8174022f, 1.0876975f, 1},  // overshoots past the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    // The sine and back values are written with seven decimals, hence a small tolerance instead of
    // an exact match.
    EXPECT_NEAR(EaseValue(c.ease, 0.0f), c.at0, 1e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 1e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 1e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 1.0f), c.at100, 1e-5f);
  }
}

TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, -0.5f), 0.0f);
  // The input is clamped, not the result: OutBack still exceeds 1 inside the range. NaN counts as
  // zero progress.
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutBack, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreEmpty) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::InOutBack})
    EXPECT_EQ(ParseEase(EaseName(e)), e);
  // Names are case-sensitive, and an unknown one gives an empty optional instead of falling back
  // to the default curve.
  EXPECT_FALSE(ParseEase("outquad").has_value());
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace mirel
