// The size and colour tags of texts, parsed into styled runs.

#include <gtest/gtest.h>

#include "platform/scene/RichText.h"
#include "platform/scene/TextMeasurer.h"

namespace mirel {
namespace {

const Color kWhite = Color::White();
const Color kRed = Color::FromBytes(255, 0, 0);
// Alpha 128 is 0x80, matching the last two digits of the eight-digit colour tag in the table.
const Color kHalfGreen = Color::FromBytes(0, 255, 0, 128);

TEST(RichTextTest, TagsSplitTheTextIntoStyledRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // The runs assume a base style of size 28 and white. Closing a tag brings back the style around
  // it: in the nested case x has both styles, y keeps size 36 after the colour closes, and z is
  // back to the base.
  const Case cases[] = {
      {"plain", {{"plain", 28, kWhite}}},
      {"", {}},
      {"a<size=40>big</size>b", {{"a", 28, kWhite}, {"big", 40, kWhite}, {"b", 28, kWhite}}},
      {"<color=#FF0000>red</color>", {{"red", 28, kRed}}},
      {"<color=#00ff0080>g</color>", {{"g", 28, kHalfGreen}}},
      {"<size=36><color=#FF0000>x</color>y</size>z", {{"x", 36, kRed}, {"y", 36, kWhite}, {"z", 28, kWhite}}},
      {"<color=\"#FF0000\">q</color>", {{"q", 28, kRed}}},
      {"<size=12.5>s</size>", {{"s", 12.5f, kWhite}}},
      // Unknown or malformed tags, and closers with nothing open, stay literal.
      {"<b>bold</b>", {{"<b>bold</b>", 28, kWhite}}},
      {"<size=abc>x", {{"<size=abc>x", 28, kWhite}}},
      {"<size=-3>x", {{"<size=-3>x", 28, kWhite}}},
      {"<color=#FF00>x", {{"<color=#FF00>x", 28, kWhite}}},
      {"<color=#GG0000>x", {{"<color=#GG0000>x", 28, kWhite}}},
      {"</size>x", {{"</size>x", 28, kWhite}}},
      {"a < b > c", {{"a < b > c", 28, kWhite}}},
      {"<size=40", {{"<size=40", 28, kWhite}}},
      // An unclosed tag styles the rest.
      {"x<size=40>y", {{"x", 28, kWhite}, {"y", 40, kWhite}}},
      // Same style on both sides of an empty pair merges.
      {"a<size=28>b</size>c", {{"abc", 28, kWhite}}},
      {"中文<color=#FF0000>红色</color>", {{"中文", 28, kWhite}, {"红色", 28, kRed}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.text, 28, kWhite), c.runs) << c.text;
}

TEST(RichTextTest, StrippingLeavesTheVisibleText) {
  // Only tags the parser understands are removed. Others count as visible text, as they do in
  // ParseRichText.
  EXPECT_EQ(StripRichText("<size=40>第1集</size> <color=#FFCC00FF>VIP</color>"), "第1集 VIP");
  EXPECT_EQ(StripRichText("<i>kept</i>"), "<i>kept</i>");
}

TEST(RichTextTest, HexColoursNeedSixOrEightDigits) {
  Color c;
  EXPECT_TRUE(ParseHexColor("#102030", c));
  // Six digits leave out the alpha, which then becomes 0xFF, fully opaque.
  EXPECT_EQ(c, Color::FromBytes(0x10, 0x20, 0x30, 0xFF));
  EXPECT_TRUE(ParseHexColor("#10203040", c));
  EXPECT_EQ(c, Color::FromBytes(0x10, 0x20, 0x30, 0x40));
  // Covers a missing #, five and seven digits, a character that is not a hex digit, and input with
  // no digits at all.
  for (const char* bad : {"102030", "#12345", "#1234567", "#12345G", "", "#"}) EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}

TEST(TextMeasurerTest, TheEstimateCountsWideCharactersAsOneEmAndWrapsLines) {
  EstimateTextMeasurer m;
  // Four narrow characters at size 20 take 44, so each counts as 0.55 em, against a full em of 20
  // for a wide one. A width limit of 0 means no wrapping.
  EXPECT_NEAR(m.Measure("abcd", 20, 0).x, 44, 1e-3);
  EXPECT_NEAR(m.Measure("电影", 20, 0).x, 40, 1e-3);
  EXPECT_NEAR(m.Measure("ab\ncdef", 20, 0).x, 44, 1e-3);
  // The height is 24 for each line at size 20, so two lines give 48. The width is that of the
  // longest line.
  EXPECT_NEAR(m.Measure("ab\ncdef", 20, 0).y, 48, 1e-3);
  // Two wide characters take 40 and fit into 50, while a third would need 60. Six characters
  // therefore make three lines.
  Vec2 wrapped = m.Measure("电影电影电影", 20, 50);  // two per line
  EXPECT_NEAR(wrapped.x, 40, 1e-3);
  EXPECT_NEAR(wrapped.y, 3 * 24, 1e-3);
  EXPECT_EQ(m.Measure("", 20, 0), Vec2(0, 0));
  EXPECT_GT(m.Measure("\xff\xfe", 20, 0).x, 0);  // broken UTF-8 still measures
}

}  // namespace
}  // namespace mirel
