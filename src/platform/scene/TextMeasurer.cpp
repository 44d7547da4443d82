/*
 * Estimates text size without a font, by summing per-character advances over the lines LineWrapper
 * yields.
 */
#include "platform/scene/TextMeasurer.h"

#include <algorithm>

#include "platform/scene/LineWrap.h"

namespace mirel {

// Range ends are inclusive; combining marks outside them also count 0.55.
float EstimateTextMeasurer::AdvanceEm(char32_t cp) {
  bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
              (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
              (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
  return wide ? 1.0f : 0.55f;
}

Vec2 EstimateTextMeasurer::Measure(std::string_view utf8, float fontSize, float wrapWidth) {
  if (utf8.empty()) return {0, 0};
  LineWrapper wrapper(utf8, wrapWidth, [&](size_t begin, size_t end) {
    float em = 0;
    // NextCodePoint moves i past the character it reads, so the loop has no step.
    for (size_t i = begin; i < end;) em += AdvanceEm(LineWrapper::NextCodePoint(utf8, i));
    return em * fontSize;
  });
  float widest = 0;
  int lines = 0;
  for (WrappedLine line; wrapper.Next(line); ++lines) widest = std::max(widest, line.width);
  // Two lines at size 20 are 48 high.
  return {widest, lines * fontSize * 1.2f};
}

}  // namespace mirel
