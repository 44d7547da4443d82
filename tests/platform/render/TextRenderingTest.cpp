// Texts through the real fonts: Chinese, Latin and signs render as glyphs (never as the "missing"
// box), the size and colour tags apply, alignment places the block, and rasters are cached.

#include <algorithm>

#include "RenderFixture.h"
#include "platform/render/SdlTextMeasurer.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

using TextRenderingTest = RenderFixture;

// Starts inside out, with the minimum corner beyond any pixel of the frame and the maximum at -1,
// so the first lit pixel sets all four sides.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // lit pixels, y up, inclusive
  bool Empty() const { return x1 < 0; }
};

// Adds to the render fixture ways to put text on a node, to find where it was drawn, and to get
// the raster of a string without drawing a frame.
class TextFixture : public RenderFixture {
 protected:
  // The returned component stays on the node, so a test can change it and call Render again.
  Text* Write(Node* n, std::string text, float size = 28) {
    auto* t = n->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    return t;
  }
  // Reads the frame that Render captured last, so Render has to come first. The mask drops alpha,
  // and any trace of colour counts as lit, including the faint edges of a glyph.
  Box LitBox() const {
    Box b;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if ((At(x, y) & 0xffffff00u) != 0) {
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
          b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        }
    return b;
  }
  // The face is chosen from the first code point and used for the whole string, which suits the
  // single characters passed here.
  PicturePtr RasterOf(const std::string& s, int px = 32) {
    size_t i = 0;
    char32_t cp = TextLayout::NextCodePoint(s, i);
    return rasterizer_->Rasterize({s, fonts_->FaceFor(cp, FontStyle::Normal), FontStyle::Normal, px});
  }
};

// Counts the pixels whose alpha, the low byte, is above 128, so thin antialiased edges do not
// count as drawing.
int LitCount(const Picture& p) {
  int n = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) n += (p.PixelAt(x, y) & 0xff) > 128;
  return n;
}

TEST_F(TextFixture, ChineseLatinAndSignsAreGlyphsNotTheMissingBox) {
  ASSERT_TRUE(fonts_->Ready());
  // U+10FFFD is in no font: what it draws is the "missing" box.
  PicturePtr tofu = RasterOf("\xF4\x8F\xBF\xBD");
  ASSERT_NE(tofu, nullptr);
  for (const char* s : {"中", "文", "温", "℃", "A", "g", "，"}) {
    PicturePtr glyph = RasterOf(s);
    ASSERT_NE(glyph, nullptr) << s;
    EXPECT_GT(LitCount(*glyph), 10) << s << " draws something";
    // Equal widths and equal pixels together mean the same picture; pixels alone could match in
    // another shape.
    bool sameAsTofu = glyph->Width() == tofu->Width() && glyph->Pixels() == tofu->Pixels();
    EXPECT_FALSE(sameAsTofu) << s << " is drawn as the missing box";
    EXPECT_TRUE(fonts_->FaceFor(U'中', FontStyle::Normal) == 0) << "Noto Sans CJK SC draws Chinese";
  }
  EXPECT_NE(RasterOf("中")->Pixels(), RasterOf("文")->Pixels()) << "different glyphs differ";
}

TEST_F(TextFixture, AChineseTextLightsPixelsInsideItsRect) {
  Write(Place(nullptr, 10, 20, 180, 60), "今日天气 26℃");
  Render();
  Box b = LitBox();
  ASSERT_FALSE(b.Empty());
  EXPECT_GE(b.x0, 10);
  // The rect runs from y = 20 to y = 80, and from x = 10.
  EXPECT_LE(b.y1, 80);
  EXPECT_GT(b.x1 - b.x0, 100) << "six wide characters and a number at 28 px";
  EXPECT_LT(b.x0, 16) << "upper left alignment starts at the left edge";
  EXPECT_GT(b.y1, 65) << "and at the top";
}

TEST_F(TextFixture, SizeAndColourTagsApply) {
  Text* t = Write(Place(nullptr, 0, 0, 200, 100), "<size=60>大</size>小", 20);
  t->color = Color::White();
  Render();
  Box both = LitBox();
  // The untagged size is 20, so a height above 40 has to come from the size tag.
  EXPECT_GT(both.y1 - both.y0, 40) << "the big glyph is about 60 px high";

  t->text = "<color=#00FF00FF>绿</color>白";
  Render();
  int green = 0, white = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint32_t p = At(x, y);
      // The thresholds leave out blended edge pixels, and the red limit keeps white from counting
      // as green.
      if (Green(p) > 200 && Red(p) < 40) ++green;
      if (Green(p) > 200 && Red(p) > 200 && Blue(p) > 200) ++white;
    }
  EXPECT_GT(green, 20);
  EXPECT_GT(white, 20);

  t->richText = false;  // tags are text then
  t->text = "<b>";
  Render();
  EXPECT_FALSE(LitBox().Empty());
}

TEST_F(TextFixture, AlignmentPlacesTheBlockInTheRect) {
  struct Case {
    TextAnchor anchor;
    bool left, top;
  };
  Text* t = Write(Place(nullptr, 0, 0, 200, 100), "Ab");
  for (Case c : {Case{TextAnchor::UpperLeft, true, true}, Case{TextAnchor::LowerRight, false, false},
                 Case{TextAnchor::UpperRight, false, true}, Case{TextAnchor::LowerLeft, true, false}}) {
    t->alignment = c.anchor;
    Render();
    Box b = LitBox();
    ASSERT_FALSE(b.Empty());
    // Both side edges are compared with the middle at 100, so the whole block must lie in one
    // half, not merely begin there.
    EXPECT_EQ(b.x0 < 100, c.left) << int(c.anchor);
    EXPECT_EQ(b.x1 < 100, c.left) << int(c.anchor);
    // For the top, the lowest lit pixel must be above the middle; for the bottom, it must not be.
    EXPECT_EQ(b.y0 > 50, c.top) << int(c.anchor);
  }
  t->alignment = TextAnchor::MiddleCenter;
  Render();
  Box b = LitBox();
  EXPECT_NEAR((b.x0 + b.x1) / 2.0, 100, 6);
  // The vertical tolerance is wider because "Ab" has nothing below the baseline, so its lit pixels
  // are not centred in the line.
  EXPECT_NEAR((b.y0 + b.y1) / 2.0, 50, 10);
}

TEST_F(TextFixture, LongTextsWrapAtTheRectWidthAndTruncateBelowIt) {
  Text* t = Write(Place(nullptr, 0, 0, 120, 100), "one two three four five six", 24);
  Render();
  Box wrapped = LitBox();
  EXPECT_LE(wrapped.x1, 120);
  // The text starts at the top, near y = 100, so reaching below 60 takes more than 40 pixels,
  // which is more than one line at size 24.
  EXPECT_LT(wrapped.y0, 60) << "more than one line";

  t->horizontalOverflow = HorizontalWrap::Overflow;
  Render();
  EXPECT_GT(LitBox().x1, 150) << "overflowing text runs past the rect";

  t->horizontalOverflow = HorizontalWrap::Wrap;
  // Thirty characters without a space, so lines must break between characters. At 24 px about five
  // fit in 120, which makes roughly six lines, more than the height of 100 can hold.
  t->text = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
  Render();
  Box chinese = LitBox();
  EXPECT_LE(chinese.x1, 120);
  EXPECT_GE(chinese.y0, 0);
  EXPECT_GT(chinese.y1 - chinese.y0, 50) << "two lines of 24 px fit in 100 px";
  EXPECT_GT(chinese.y0, 5) << "the third line would not fit and is left out";
}

TEST_F(TextFixture, OverflowingTextShowsEvenWhenItsRectIsOffTheDisplay) {
  // The rect spans x = -70 to -10, wholly left of the display, so skipping a node by its rect
  // alone would lose text that runs more than 70 pixels to the right.
  Text* t = Write(Place(nullptr, -70, 30, 60, 40), "overflowing text", 28);
  t->horizontalOverflow = HorizontalWrap::Overflow;
  Render();
  EXPECT_FALSE(LitBox().Empty()) << "the text runs from its rect into the display";
  t->horizontalOverflow = HorizontalWrap::Wrap;
  Render();
  EXPECT_TRUE(LitBox().Empty()) << "a wrapped text stays in its rect, off the display";
}

TEST_F(TextFixture, RastersAreCachedAndAColourChangeReusesThem) {
  Text* t = Write(Place(nullptr, 0, 0, 200, 100), "缓存 cache");
  Render();
  // The first frame sets the baseline. Two more frames in another colour must not raise it, so
  // colour cannot be part of what identifies a raster.
  size_t made = rasterizer_->RasterCount();
  EXPECT_GT(made, 0u);
  t->color = Color(1, 0, 0);
  Render();
  Render();
  EXPECT_EQ(rasterizer_->RasterCount(), made);
  // Samples two points of the lit box, since a single one may fall between strokes; red in either
  // is enough.
  EXPECT_GT(Red(At(LitBox().x0 + 2, LitBox().y0 + 2)) + Red(At(LitBox().x0 + 5, (LitBox().y0 + LitBox().y1) / 2)), 0);
  t->fontSize = 30;
  Render();
  EXPECT_GT(rasterizer_->RasterCount(), made) << "another size is another raster";
}

TEST(TextRasterizer, StaysWithinItsBudgetDroppingTheOldest) {
  SdlVideo video = SdlVideo::Acquire(VideoNeed::FontsOnly);
  ASSERT_TRUE(video);
  FontLibrary fonts;
  // 40 KiB is too little for the fifty different strings below, so some must be dropped while they
  // are being made.
  TextRasterizer small(fonts, 40 * 1024);
  for (int i = 0; i < 50; ++i) small.Rasterize({"text " + std::to_string(i), 0, FontStyle::Normal, 32});
  EXPECT_LE(small.CachedBytes(), 40u * 1024);
  EXPECT_LT(small.CachedCount(), 50u);
  EXPECT_GT(small.CachedCount(), 0u);
  size_t before = small.RasterCount();
  // Asked before "text 0" on purpose: making that one again may push other rasters out.
  small.Rasterize({"text 49", 0, FontStyle::Normal, 32});
  EXPECT_EQ(small.RasterCount(), before) << "the newest is still cached";
  small.Rasterize({"text 0", 0, FontStyle::Normal, 32});
  EXPECT_EQ(small.RasterCount(), before + 1) << "the oldest was dropped";
  // An empty string has nothing to draw and gives null instead of an empty picture.
  EXPECT_EQ(small.Rasterize({"", 0, FontStyle::Normal, 32}), nullptr);
}

TEST(SdlTextMeasurer, MeasuresWithTheRealFont) {
  SdlVideo video = SdlVideo::Acquire(VideoNeed::FontsOnly);
  ASSERT_TRUE(video);
  FontLibrary fonts;
  SdlTextMeasurer measurer(fonts);
  Vec2 one = measurer.Measure("中", 40, 0);
  Vec2 four = measurer.Measure("中中中中", 40, 0);
  EXPECT_NEAR(one.x, 40, 4) << "a Chinese character is one em wide";
  // Widths add up across characters, so four of them come to about 160.
  EXPECT_NEAR(four.x, 4 * one.x, 2);
  EXPECT_GT(one.y, 40);
  Vec2 twoLines = measurer.Measure("中\n中", 40, 0);
  EXPECT_NEAR(twoLines.y, 2 * one.y, 1);
  // Two characters take about 80 of the 90 allowed and a third would reach 120, so four of them
  // make two lines.
  Vec2 wrapped = measurer.Measure("中中中中", 40, 90);
  EXPECT_LE(wrapped.x, 90);
  EXPECT_NEAR(wrapped.y, 2 * one.y, 1);
  EXPECT_EQ(measurer.Measure("", 40, 0), Vec2(0, 0));
  // Letters keep their own widths, so the same number of narrow ones must measure less than wide
  // ones.
  EXPECT_LT(measurer.Measure("iiii", 40, 0).x, measurer.Measure("MMMM", 40, 0).x);
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> expected;
  };
  // The lead byte E4 announces three bytes but only two are there, and each gives its own U+FFFD,
  // so decoding resumes at the very next byte. FF cannot occur in UTF-8. Its literal is split
  // because "a" would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"A中℃", {U'A', U'中', U'℃'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xE4\xB8", {0xFFFD, 0xFFFD}},  // cut short
      {"\xFF" "a", {0xFFFD, U'a'}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // The loop has no step of its own: NextCodePoint moves i past what it read. It must advance by
    // at least one byte even on broken input, or this would not end.
    for (size_t i = 0; i < c.text.size();) got.push_back(TextLayout::NextCodePoint(c.text, i));
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

}  // namespace
}  // namespace mirel
