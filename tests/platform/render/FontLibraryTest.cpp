/*
 * Checks that a font library picks a face for each character, survives missing files and serves
 * several sizes from one open file. The fixture acquires video for fonts first, since SDL_ttf must
 * be running before a font can be opened. Each test then builds its own library, which is
 * destroyed at the end of the test body, before the fixture's video. The tests need the default
 * fonts installed, as they check real face numbers and measurements.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/render/SdlVideo.h"
#include "platform/render/TextRasterizer.h"

namespace mirel {
namespace {

class FontLibraryTest : public ::testing::Test {
 protected:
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
  // Face numbers follow the order of preference: 0 is asked first, and 1 serves only what 0 lacks.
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
  FontSettings def = FontSettings::Defaults();
  const Case cases[] = {
      {{{def.regular[0], {"/no/such/fallback.ttf", 0}}, {}}, true, 0},
      {{{{"/no/such/first.ttc", 2}, def.regular[1]}, {}}, true, 1},
      {{{{"/no/such/a.ttf", 0}}, {}}, false, 2},  // the face, and "texts will not be drawn"
  };
  for (const Case& c : cases) {
    // Capturing starts before the library is constructed, so errors logged by its constructor
    // count. The count is read before any text is rasterized.
    LogCapture log;
    FontLibrary fonts(c.settings);
    EXPECT_EQ(fonts.Ready(), c.ready);
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    EXPECT_EQ(fonts.FaceCount(FontStyle::Bold), fonts.FaceCount(FontStyle::Normal)) << "bold falls back to regular";
    TextRasterizer rasterizer(fonts);
    EXPECT_EQ(rasterizer.Rasterize({"字", 0, FontStyle::Normal, 20}) != nullptr, c.ready);
  }
}

// One open face per font file serves every size: each size measures as the file opened at that
// size alone, whatever size was asked for before.
TEST_F(FontLibraryTest, OneFaceServesEverySizeAndMeasuresAsTheFileOpenedAtThatSize) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Ready());
  const FontFace noto = FontSettings::Defaults().regular[0];
  const char* text = "中文 Mirel 28℃";
  // 28 and 40 come back after other sizes, so a size left over from an earlier request would show
  // up as a wrong width, height or ascent.
  for (int size : {28, 40, 16, 28, 96, 40}) {
    TTF_Font* shared = fonts.Font(0, FontStyle::Normal, size);
    ASSERT_NE(shared, nullptr) << size;
    int sharedW = 0, sharedH = 0;
    ASSERT_EQ(TTF_SizeUTF8(shared, text, &sharedW, &sharedH), 0);
    const int sharedAscent = TTF_FontAscent(shared);
    TTF_Font* alone = TTF_OpenFontIndex(noto.path.c_str(), size, noto.index);
    ASSERT_NE(alone, nullptr);
    // Hinting can change glyph widths, so the font opened alone must use the same hinting for the
    // measurements to be comparable.
    TTF_SetFontHinting(alone, TTF_HINTING_LIGHT);
    int w = 0, h = 0;
    TTF_SizeUTF8(alone, text, &w, &h);
    EXPECT_EQ(sharedW, w) << size;
    EXPECT_EQ(sharedH, h) << size;
    EXPECT_EQ(sharedAscent, TTF_FontAscent(alone)) << size;
    TTF_CloseFont(alone);
  }
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
  EXPECT_EQ(fonts.OpenFonts(), 1) << "one face of one file for six sizes";
#endif
}

}  // namespace
}  // namespace mirel
