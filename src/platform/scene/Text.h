#pragma once
// A UTF-8 text drawn in the node's rect.

#include <string>

#include "platform/scene/Graphic.h"

namespace mirel {

class TextMeasurer;

// Nine positions of the text in its rect.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

// Horizontal fraction of an anchor: 0 left, 0.5 centre, 1 right.
float AnchorFractionX(TextAnchor a);
// Vertical fraction measured from the top: 0 upper, 0.5 middle, 1 lower.
float AnchorFractionFromTop(TextAnchor a);

class Text : public Graphic {
  MIREL_BEHAVIOUR(Text)
 public:
  std::string text;
  float fontSize = 28;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  bool richText = true;
  float lineSpacing = 1.0f;

  Text() { raycastTarget = false; }

  // Text without tags (when richText), as measured and shown.
  std::string PlainText() const;
  // Preferred size: unwrapped width; height wrapped at `wrapWidth` (<= 0: no wrapping). The
  // layout asks every frame: the last answers are kept while nothing they depend on changes, so
  // a long text (a chapter) is not measured again each frame.
  Vec2 PreferredSize(TextMeasurer* measurer, float wrapWidth) const;

  uint32_t Kinds() const override { return kKindGraphic | kKindText; }
  static void DeclareFields(Fields<Text> f);

 private:
  Vec2 MeasurePreferredSize(TextMeasurer* measurer, float wrapWidth) const;
  struct SizeMemo {
    std::string text;
    float fontSize = 0, wrapWidth = 0, lineSpacing = 0;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = false;
    const TextMeasurer* measurer = nullptr;
    Vec2 size;
    bool valid = false;
  };
  // The layout asks for the width unwrapped and the height wrapped: one answer for each.
  mutable SizeMemo memo_[2];
  mutable int memoNext_ = 0;
};

}  // namespace mirel
