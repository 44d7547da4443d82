#pragma once
// Measures texts for layout. The renderer implements it with the real font; EstimateTextMeasurer
// is the fallback when none is set (CJK and other wide characters about 1 em, others 0.55 em,
// lines 1.2 em high).

#include <string_view>

#include "platform/math/Vector.h"

namespace mirel {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Size of `utf8` (plain text, no tags) at `fontSize`; lines wrap at `wrapWidth` when it is
  // positive, and break at '\n' always.
  virtual Vec2 Measure(std::string_view utf8, float fontSize, float wrapWidth) = 0;
};

class EstimateTextMeasurer : public TextMeasurer {
 public:
  Vec2 Measure(std::string_view utf8, float fontSize, float wrapWidth) override;
  // Width of one code point in ems.
  static float AdvanceEm(char32_t cp);
};

}  // namespace mirel
