// Where wrapped lines break, with the real fonts: Chinese text breaks between characters but no
// line starts with a closing mark ("、", "，", "。", "」", "！") and none ends with an opening one
// ("「", "（"); Latin text breaks between words; every line keeps within the width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/SdlVideo.h"
#include "platform/render/TextLayout.h"

namespace mirel {
namespace {

constexpr float kSize = 40;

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
      const size_t at = line.find(std::string(w).substr(0, 2));
      if (at != std::string::npos) {
        EXPECT_NE(line.find(w), std::string::npos) << "\"" << line << "\" cuts " << w;
      }
    }
  }
  const std::vector<std::string> cut = Lines(fonts, "abcdefghijklmnopqrstuvwxyz", 4 * kSize);
  EXPECT_GE(cut.size(), 2u) << "a word longer than the line is cut where it must be";
}

}  // namespace
}  // namespace mirel
