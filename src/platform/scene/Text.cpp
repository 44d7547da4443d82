/*
 * Turns a text's alignment into fractions of its rect and works out the size layout asks for.
 * PreferredSize answers from a two-entry memo when the inputs match; otherwise
 * MeasurePreferredSize asks the measurer and the answer is stored. Text of one size is measured
 * whole, while rich text of mixed sizes is added up run by run and line by line. The width
 * returned is the unwrapped one, and wrapping affects only the height.
 */
#include "platform/scene/Text.h"

#include <algorithm>

#include "platform/scene/RichText.h"
#include "platform/scene/TextMeasurer.h"

namespace mirel {

float AnchorFractionX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    default: return 1;
  }
}

float AnchorFractionFromTop(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    default: return 1;
  }
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

Vec2 Text::PreferredSize(TextMeasurer* measurer, float wrapWidth) const {
  // Negative widths mean no wrapping, so they become 0 and share one memo entry.
  if (wrapWidth < 0) wrapWidth = 0;
  for (const SizeMemo& m : memo_) {
    // The string is compared last, so a differing number rejects an entry before the longer
    // comparison.
    if (m.valid && m.measurer == measurer && m.fontSize == fontSize && m.wrapWidth == wrapWidth &&
        m.lineSpacing == lineSpacing && m.fontStyle == fontStyle && m.richText == richText && m.text == text)
      return m.size;
  }
  const Vec2 size = MeasurePreferredSize(measurer, wrapWidth);
  SizeMemo& m = memo_[memoNext_];
  // The slots are overwritten in turn; a hit leaves the turn alone, so two alternating questions
  // both stay stored.
  memoNext_ = 1 - memoNext_;
  m = {text, fontSize, wrapWidth, lineSpacing, fontStyle, richText, measurer, size, true};
  return size;
}

Vec2 Text::MeasurePreferredSize(TextMeasurer* measurer, float wrapWidth) const {
  EstimateTextMeasurer estimate;
  TextMeasurer* m = measurer ? measurer : &estimate;
  std::vector<TextRun> runs;
  if (richText) runs = ParseRichText(text, fontSize, color);
  bool oneSize = true;
  // Tags that leave the size alone, such as a colour, still allow measuring in one piece; no runs
  // at all also count as one size.
  for (const auto& r : runs) oneSize = oneSize && r.fontSize == fontSize;
  if (!richText || oneSize) {
    std::string plain = PlainText();
    const Vec2 unwrapped = m->Measure(plain, fontSize, 0);
    const float height = wrapWidth > 0 ? m->Measure(plain, fontSize, wrapWidth).y : unwrapped.y;
    return {unwrapped.x, height * lineSpacing};
  }
  // Mixed sizes: lines are as wide as their pieces and as high as their largest piece.
  float widest = 0, line = 0, height = 0, lineHeight = 0, largest = fontSize;
  auto endLine = [&] {
    widest = std::max(widest, line);
    height += lineHeight;
    line = 0;
    lineHeight = 0;
  };
  for (const auto& r : runs) {
    // Starts from the base fontSize, so it never drops below that even when each run is smaller.
    largest = std::max(largest, r.fontSize);
    std::string_view rest = r.text;
    while (true) {
      size_t nl = rest.find('\n');
      std::string_view piece = rest.substr(0, nl);
      if (!piece.empty()) {
        Vec2 size = m->Measure(piece, r.fontSize, 0);
        line += size.x;
        lineHeight = std::max(lineHeight, size.y);
      } else {
        lineHeight = std::max(lineHeight, m->Measure("x", r.fontSize, 0).y);
      }
      if (nl == std::string_view::npos) break;
      endLine();
      rest.remove_prefix(nl + 1);
    }
  }
  // The last line has no '\n' to close it, so it is added here.
  endLine();
  if (wrapWidth > 0 && widest > wrapWidth) {
    // Wrapped mixed sizes: as high as the plain text wrapped at the largest size.
    height = m->Measure(PlainText(), largest, wrapWidth).y;
  }
  return {widest, height * lineSpacing};
}

void Text::DeclareFields(Fields<Text> f) {
  // The base class's fields are declared before the text's own.
  Graphic::DeclareFields(f);
  f.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Enum("fontStyle", &Text::fontStyle, {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}})
      .Enum("alignment", &Text::alignment,
            {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
             {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
             {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
             {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
             {"LowerRight", TextAnchor::LowerRight}})
      .Enum("horizontalOverflow", &Text::horizontalOverflow,
            {{"Wrap", HorizontalWrap::Wrap}, {"Overflow", HorizontalWrap::Overflow}})
      .Enum("verticalOverflow", &Text::verticalOverflow,
            {{"Truncate", VerticalWrap::Truncate}, {"Overflow", VerticalWrap::Overflow}})
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace mirel
