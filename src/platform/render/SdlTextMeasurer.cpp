#include "platform/render/SdlTextMeasurer.h"

#include "platform/render/TextLayout.h"

namespace mirel {

Vec2 SdlTextMeasurer::Measure(std::string_view utf8, float fontSize, float wrapWidth) {
  if (utf8.empty()) return {0, 0};
  std::vector<TextRun> runs{{std::string(utf8), fontSize, Color::White()}};
  // Only the sizes of the lines: no pieces to draw.
  return TextLayouter(fonts_, std::move(runs), FontStyle::Normal, wrapWidth, 1.0f, fontSize, false, &memo_).LayAll().size;
}

}  // namespace mirel
