#include "platform/scene/Text.h"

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
  EstimateTextMeasurer estimate;
  TextMeasurer* m = measurer ? measurer : &estimate;
  std::string plain = PlainText();
  float width = m->Measure(plain, fontSize, 0).x;
  float height = m->Measure(plain, fontSize, wrapWidth).y * lineSpacing;
  return {width, height};
}

void Text::DeclareFields(Fields<Text> f) {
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
