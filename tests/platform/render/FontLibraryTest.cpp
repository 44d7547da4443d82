/*
 * Asks a FontLibrary which face draws a given code point, and what remains usable when font files
 * cannot be opened. The fixture acquires SDL video for fonts before each test and holds it in a
 * member, so it outlives the libraries created in the test bodies. Failures are judged by the
 * errors logged and by whether a TextRasterizer can still draw a character.
 */
#include "platform/render/FontLibrary.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/render/SdlVideo.h"
#include "platform/render/TextRasterizer.h"

namespace mirel {
namespace {

class FontLibraryTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running without fonts.
  void SetUp() override { ASSERT_TRUE(video_ = SdlVideo::Acquire(VideoNeed::FontsOnly)); }
  SdlVideo video_;
};

TEST_F(FontLibraryTest, ChineseComesFromNotoAndWhatItLacksFromTheFallback) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Ready());
  ASSERT_EQ(fonts.FaceCount(FontStyle::Normal), 2) << "Noto Sans CJK SC and DejaVu Sans";
  EXPECT_EQ(fonts.FaceFor(U'中', FontStyle::Normal), 0);
  EXPECT_EQ(fonts.FaceFor(U'℃', FontStyle::Normal), 0);
  EXPECT_EQ(fonts.FaceFor(U'A', FontStyle::Bold), 0);
  EXPECT_EQ(fonts.FaceFor(U'\u10D0', FontStyle::Normal), 1) << "Georgian is DejaVu's";
  EXPECT_EQ(fonts.FaceFor(0x10FFFD, FontStyle::Normal), 0) << "no face has it: the first draws its box";
  EXPECT_NE(fonts.Font(0, FontStyle::Bold, 40), nullptr);
  EXPECT_EQ(fonts.Font(0, FontStyle::Normal, 28), fonts.Font(0, FontStyle::Normal, 28)) << "opened once";
}

TEST_F(FontLibraryTest, AMissingFallbackIsNoErrorButAMissingFirstFaceIs) {
  struct Case {
    FontSettings settings;
    bool ready;
    size_t errors;
  };
  // Each case that needs a working face borrows it from the defaults, so the made-up paths are
  // what fails.
  FontSettings def = FontSettings::Defaults();
  const Case cases[] = {
      {{{def.regular[0], {"/no/such/fallback.ttf", 0}}, {}}, true, 0},
      {{{{"/no/such/first.ttc", 2}, def.regular[1]}, {}}, true, 1},
      {{{{"/no/such/a.ttf", 0}}, {}}, false, 2},  // the face, and "texts will not be drawn"
  };
  for (const Case& c : cases) {
    // Must exist before the library, so that errors logged from its constructor are counted.
    LogCapture log;
    FontLibrary fonts(c.settings);
    EXPECT_EQ(fonts.Ready(), c.ready);
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    EXPECT_EQ(fonts.FaceCount(FontStyle::Bold), fonts.FaceCount(FontStyle::Normal)) << "bold falls back to regular";
    TextRasterizer rasterizer(fonts);
    // Face 0 is requested in each case. With the first file missing and the second present a
    // raster is still expected; with no face at all the result is null.
    EXPECT_EQ(rasterizer.Rasterize({"字", 0, FontStyle::Normal, 20}) != nullptr, c.ready);
  }
}

}  // namespace
}  // namespace mirel
