// A text's preferred size is measured again only when something it depends on changes: the
// layout asks every frame, and a chapter must not be measured each time.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/Text.h"
#include "platform/scene/TextMeasurer.h"

namespace mirel {
namespace {

class CountingMeasurer : public TextMeasurer {
 public:
  Vec2 Measure(std::string_view utf8, float fontSize, float wrapWidth) override {
    ++calls;
    return estimate.Measure(utf8, fontSize, wrapWidth);
  }
  EstimateTextMeasurer estimate;
  int calls = 0;
};

TEST(TextSize, IsMeasuredAgainOnlyWhenSomethingItDependsOnChanges) {
  CountingMeasurer measurer;
  Text text;
  text.text = "一二三四，五六";
  text.fontSize = 40;
  const Vec2 wrapped = text.PreferredSize(&measurer, 160);
  EXPECT_FLOAT_EQ(wrapped.y, 2 * 48);
  text.PreferredSize(&measurer, 0);
  const int calls = measurer.calls;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(text.PreferredSize(&measurer, 0), text.PreferredSize(&measurer, 0));
    EXPECT_EQ(text.PreferredSize(&measurer, 160), wrapped);
  }
  EXPECT_EQ(measurer.calls, calls) << "the width unwrapped and the height wrapped are both kept";

  const struct {
    const char* what;
    std::function<void(Text&)> change;
    float height;  // wrapped at 160
  } changes[] = {
      {"text", [](Text& t) { t.text = "一二三"; }, 48},
      {"size", [](Text& t) { t.fontSize = 20; }, 24},
      {"spacing", [](Text& t) { t.lineSpacing = 2; }, 48},
      {"text again", [](Text& t) { t.text = "一二三四五六七八九十一二三四五六七八九"; }, 3 * 48},
  };
  for (const auto& c : changes) {
    c.change(text);
    EXPECT_FLOAT_EQ(text.PreferredSize(&measurer, 160).y, c.height) << c.what;
  }
  EXPECT_FLOAT_EQ(text.PreferredSize(&measurer, 100).y, 4 * 48) << "another width";
}

}  // namespace
}  // namespace mirel
