#pragma once
// Lays styled runs of text out in lines with the real fonts: breaks at '\n', wraps at a width
// where the Unicode line breaking algorithm (libunibreak) allows it (between words for Latin
// text, between two characters for Chinese, but never before a closing mark such as "、", "，",
// "。" or "」", nor after an opening one), picks for each character
// the first font face that has it, and places the pieces of a line on a common baseline.
// Used both to measure texts for layout and to draw them, so both agree.

#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/FontLibrary.h"
#include "platform/scene/RichText.h"

namespace mirel {

// A stretch of one line drawn with one font and colour.
struct TextPiece {
  std::string text;
  int face = 0;
  int pixelSize = 0;
  Color color;
  float x = 0;       // from the start of the line
  float width = 0;
  float ascent = 0;  // of its font
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
  float height = 0;    // line advance
  float baseline = 0;  // from the top of the line
};

struct TextBlock {
  std::vector<TextLine> lines;
  Vec2 size;  // widest line, sum of line heights
};

class TextLayout {
 public:
  // `wrapWidth` <= 0: no wrapping. `lineSpacing` scales each line's advance.
  static TextBlock Lay(FontLibrary& fonts, const std::vector<TextRun>& runs, FontStyle style,
                       float wrapWidth, float lineSpacing, float baseSize);
  // Decodes one code point from `text` at `i` (advancing it); bad bytes give U+FFFD.
  static char32_t NextCodePoint(const std::string& text, size_t& i);
};

}  // namespace mirel
