#pragma once
// Measures texts for the scene's layout with the fonts the renderer draws them with.

#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/TextMeasurer.h"

namespace mirel {

class SdlTextMeasurer : public TextMeasurer {
 public:
  explicit SdlTextMeasurer(FontLibrary& fonts) : fonts_(fonts) {}
  Vec2 Measure(std::string_view utf8, float fontSize, float wrapWidth) override;

 private:
  FontLibrary& fonts_;
  GlyphMemo memo_;
};

}  // namespace mirel
