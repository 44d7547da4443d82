// Where wrapped lines break, with the real fonts: Chinese text breaks between characters but no
// line starts with a closing mark ("、", "，", "。", "」", "！") and none ends with an opening one
// ("「", "（"); Latin text breaks between words; every line keeps within the width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/SdlTextMeasurer.h"
#include "platform/render/SdlVideo.h"
#include "platform/render/TextLayout.h"

namespace mirel {
namespace {

// Both the text size and the unit of the wrap widths: a Chinese character advances by about one
// kSize, so a width of 4 * kSize holds four of them.
constexpr float kSize = 40;

// Lays the text out as a single run and joins the pieces of each line, so that tests can compare
// plain strings. It also checks every line's width, with half a pixel of tolerance for rounding; a
// line that is too wide fails the test but the remaining lines are still collected.
std::vector<std::string> Lines(FontLibrary& fonts, const std::string& text, float wrapWidth) {
  const TextBlock block = TextLayout::Lay(fonts, {{text, kSize, Color::White()}}, FontStyle::Normal, wrapWidth, 1, kSize);
  std::vector<std::string> lines;
  for (const TextLine& line : block.lines) {
    std::string s;
    for (const TextPiece& piece : line.pieces) s += piece.text;
    lines.push_back(s);
    EXPECT_LE(line.width, wrapWidth + 0.5f) << text << ": \"" << s << "\" is wider than the line";
  }
  return lines;
}

TEST(TextLineBreak, NoLineStartsWithAClosingMarkNorEndsWithAnOpeningOne) {
  SdlVideo video = SdlVideo::Acquire(VideoNeed::FontsOnly);
  ASSERT_TRUE(video);
  FontLibrary fonts;
  // This is 180 px: four characters take 160 and a fifth would need 200. In "一二三四、五六" the mark is
  // the fifth, so the break moves back before "四", and "四、五六" again fills 160. In "一二三「四五" the
  // opening mark would fit as the fourth, but it moves down to stay with what follows.
  ASSERT_TRUE(fonts.Ready());
  // Four and a half characters a line: a plain break would put the mark at the start of line 2.
  const float width = 4.5f * kSize;
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"一二三四、五六", {"一二三", "四、五六"}},
      {"一二三四，五六", {"一二三", "四，五六"}},
      {"一二三四。五六", {"一二三", "四。五六"}},
      {"一二三四」五六", {"一二三", "四」五六"}},
      {"一二三四！", {"一二三", "四！"}},
      {"一二三「四五", {"一二三", "「四五"}},
      {"一二三（四五", {"一二三", "（四五"}},
      {"一二三四五六七八", {"一二三四", "五六七八"}},  // between any two characters otherwise
      {"一二三四？五六", {"一二三", "四？五六"}},
      {"一二\n\n三四", {"一二", "", "三四"}},  // paragraphs and empty lines stay
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(fonts, c.text, width), c.lines) << c.text;
}

TEST(TextLineBreak, LatinTextBreaksBetweenWordsAndAWordWiderThanTheLineIsCut) {
  SdlVideo video = SdlVideo::Acquire(VideoNeed::FontsOnly);
  ASSERT_TRUE(video);
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Ready());
  const std::vector<std::string> words = Lines(fonts, "alpha beta gamma delta", 6 * kSize);
  ASSERT_GE(words.size(), 2u);
  for (const std::string& line : words) {
    EXPECT_NE(line.front(), ' ') << line;
    EXPECT_NE(line.back(), ' ') << line;
    for (const char* w : {"alpha", "beta", "gamma", "delta"}) {
      // The first two letters of each word occur nowhere else in the text, so finding them means
      // the word starts on this line, and the whole word must then be there too.
      const size_t at = line.find(std::string(w).substr(0, 2));
      if (at != std::string::npos) {
        EXPECT_NE(line.find(w), std::string::npos) << "\"" << line << "\" cuts " << w;
      }
    }
  }
  // With no space to break at, the width limit has to win; Lines() checks that each part keeps
  // within 160 px.
  const std::vector<std::string> cut = Lines(fonts, "abcdefghijklmnopqrstuvwxyz", 4 * kSize);
  EXPECT_GE(cut.size(), 2u) << "a word longer than the line is cut where it must be";
}

TEST(TextLineBreak, ALongTextLaidOutAScreenAtATimeGivesTheLinesOfTheWholeLayoutAndItsMeasure) {
  SdlVideo video = SdlVideo::Acquire(VideoNeed::FontsOnly);
  ASSERT_TRUE(video);
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Ready());
  std::string chapter;
  for (int p = 0; p < 60; ++p)
    chapter += "　　第" + std::to_string(p) + "段：他说「今天，我们读Chapter " + std::to_string(p) + "。」然后呢？\n\n";
  const std::vector<TextRun> runs{{chapter, kSize, Color::White()}};
  const float width = 12 * kSize;
  const TextBlock whole = TextLayout::Lay(fonts, runs, FontStyle::Normal, width, 1, kSize);

  TextLayouter layouter(fonts, runs, FontStyle::Normal, width, 1, kSize);
  // Laying stops once the height reaches 1080, with text still left over. The result is held by
  // reference, so it is checked before LayAll() carries the same layouter to the end.
  const TextBlock& first = layouter.LayUntil(1080);
  EXPECT_FALSE(first.complete);
  EXPECT_GE(first.size.y, 1080);
  EXPECT_LT(first.lines.size(), whole.lines.size() / 2) << "the first screen only";
  const TextBlock& all = layouter.LayAll();
  EXPECT_TRUE(all.complete);
  ASSERT_EQ(all.lines.size(), whole.lines.size());
  for (size_t l = 0; l < all.lines.size(); ++l) {
    // Asserted rather than expected, because the loop below indexes both piece lists by the same
    // number.
    ASSERT_EQ(all.lines[l].pieces.size(), whole.lines[l].pieces.size()) << l;
    for (size_t p = 0; p < all.lines[l].pieces.size(); ++p) EXPECT_EQ(all.lines[l].pieces[p].text, whole.lines[l].pieces[p].text);
  }
  EXPECT_EQ(all.size, whole.size);

  // The measurer takes the same text, size and width by another route. Its height must match the
  // drawn layout, which depends on equal line counts, while the width may differ by up to 2 px.
  SdlTextMeasurer measurer(fonts);
  const Vec2 measured = measurer.Measure(chapter, kSize, width);
  EXPECT_FLOAT_EQ(measured.y, whole.size.y) << "measured for layout as it is drawn";
  EXPECT_NEAR(measured.x, whole.size.x, 2);
}

}  // namespace
}  // namespace mirel
