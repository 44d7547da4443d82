/*
 * Estimates text sizes without a font: it decodes UTF-8 one code point at a time, gives each a
 * fixed fraction of the font size as its width, and counts lines as they break or wrap.
 */
#include "platform/scene/TextMeasurer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mirel {

namespace {

// Decodes one UTF-8 code point at `i` (advancing it); bad bytes count as one narrow character.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // A sequence cut off by the end of the string uses up its first byte only, so the reads below
  // stay inside the string.
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return c;
  }
  // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes.
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc >> 6) != 0x2) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

float EstimateTextMeasurer::AdvanceEm(char32_t cp) {
  bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
              (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
              (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
  return wide ? 1.0f : 0.55f;
}

Vec2 EstimateTextMeasurer::Measure(std::string_view utf8, float fontSize, float wrapWidth) {
  float lineHeight = fontSize * 1.2f;
  if (utf8.empty()) return {0, 0};
  float widest = 0, line = 0;
  int lines = 1;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = NextCodePoint(utf8, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    float w = AdvanceEm(cp) * fontSize;
    // The check for line > 0 lets a character wider than the limit stand on a line of its own
    // instead of leaving an empty line before it. At size 20 a narrow character is 11 wide, so a
    // limit of 22 holds two.
    if (wrapWidth > 0 && line > 0 && line + w > wrapWidth + 0.01f) {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    }
    line += w;
  }
  widest = std::max(widest, line);
  return {widest, lines * lineHeight};
}

}  // namespace mirel
