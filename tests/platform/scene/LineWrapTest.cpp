// Where the one wrapping routine of texts breaks lines, with widths in ems (Chinese characters 1,
// others 0.55 as the layout's estimate measures them), so every break is exact.
#include "platform/scene/LineWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/TextMeasurer.h"

namespace mirel {
namespace {

float Ems(std::string_view text, size_t begin, size_t end) {
  float em = 0;
  for (size_t i = begin; i < end;) em += EstimateTextMeasurer::AdvanceEm(LineWrapper::NextCodePoint(text, i));
  return em;
}

std::vector<std::string> Lines(std::string_view text, float width) {
  LineWrapper wrapper(text, width, [&](size_t b, size_t e) { return Ems(text, b, e); });
  std::vector<std::string> lines;
  for (WrappedLine line; wrapper.Next(line);) {
    lines.emplace_back(text.substr(line.begin, line.end - line.begin));
    EXPECT_LE(line.width, width > 0 ? width + 0.01f : 1e9f) << text << ": \"" << lines.back() << "\" is too wide";
    EXPECT_FLOAT_EQ(line.width, Ems(text, line.begin, line.end)) << lines.back();
  }
  EXPECT_TRUE(wrapper.Done());
  return lines;
}

TEST(LineWrap, BreaksWhereAReaderExpects) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      // Four characters a line: a plain break would start line 2 with the mark.
      {"一二三四，五六", 4, {"一二三", "四，五六"}},
      {"一二三四。五六", 4, {"一二三", "四。五六"}},
      {"一二三四、五六", 4, {"一二三", "四、五六"}},
      {"一二三四」五六", 4, {"一二三", "四」五六"}},
      {"一二三四！五六", 4, {"一二三", "四！五六"}},
      {"一二三四？五六", 4, {"一二三", "四？五六"}},
      {"一二三四”五六", 4, {"一二三", "四”五六"}},
      {"一二三「四五", 4, {"一二三", "「四五"}},  // nor does a line end with an opening mark
      {"一二三四五六七八", 4, {"一二三四", "五六七八"}},
      // Latin words stay whole; the space at a wrap takes no room.
      {"alpha beta gamma", 6, {"alpha beta", "gamma"}},
      {"我爱Linux系统", 4, {"我爱", "Linux系", "统"}},
      // Numbers stay whole.
      {"价格12345元", 3, {"价格", "12345", "元"}},
      {"约3.14米", 2.5f, {"约", "3.14", "米"}},
      // A word longer than the line is cut where it must be.
      {"abcdefghij", 2.5f, {"abcd", "efgh", "ij"}},
      // Paragraphs keep their breaks, and empty lines stay.
      {"一二\n三四", 10, {"一二", "三四"}},
      {"一二三四五\n六", 3, {"一二三", "四五", "六"}},
      {"一\n\n二\n", 10, {"一", "", "二", ""}},
      {"a\r\nb", 10, {"a", "b"}},
      {"  indented\nnext", 0, {"  indented", "next"}},
      {"", 5, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

TEST(LineWrap, LooksAtTheTextOnlyAsFarAsTheLinesAskedFor) {
  std::string chapter;
  for (int p = 0; p < 1000; ++p) chapter += "第一段的文字，很长很长。\n";
  LineWrapper wrapper(chapter, 5, [&](size_t b, size_t e) { return Ems(chapter, b, e); });
  WrappedLine line;
  ASSERT_TRUE(wrapper.Next(line));
  ASSERT_TRUE(wrapper.Next(line));
  EXPECT_LT(wrapper.Position(), chapter.size() / 100) << "two lines need no more than their paragraph";

  LineBreakOpportunities breaks(chapter);
  EXPECT_EQ(breaks.After(1), LineBreakOpportunities::None) << "inside a character";
  EXPECT_EQ(breaks.After(2), LineBreakOpportunities::Allow) << "between two Chinese characters";
  EXPECT_LT(breaks.Known(), chapter.size() / 100);
  EXPECT_EQ(breaks.After(chapter.size() - 1), LineBreakOpportunities::Must);
}

TEST(LineWrap, TheLayoutsEstimateWrapsTheSameWay) {
  EstimateTextMeasurer estimate;
  // 40 px: four characters in 160 px; "，" must not start the second line, so "四，五六" does.
  const Vec2 size = estimate.Measure("一二三四，五六", 40, 160);
  EXPECT_FLOAT_EQ(size.y, 2 * 48);
  EXPECT_FLOAT_EQ(size.x, 4 * 40) << "the widest line is \"四，五六\"";
  EXPECT_FLOAT_EQ(estimate.Measure("一\n\n二", 40, 0).y, 3 * 48);
}

}  // namespace
}  // namespace mirel
