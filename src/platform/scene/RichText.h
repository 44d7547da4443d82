#pragma once
// The rich-text tags of texts: <size=N>…</size> and <color=#RRGGBBAA>…</color> (also #RRGGBB),
// nested. Anything else, including malformed or unknown tags, stays literal text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace mirel {

// A piece of text with one style; the renderer draws runs one after another.
struct TextRun {
  std::string text;
  float fontSize = 0;
  Color color;
  bool operator==(const TextRun&) const = default;
};

// Splits `text` into styled runs, starting from the base size and colour. Empty runs are left
// out; adjacent runs of the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, Color baseColor);
// The text without its tags.
std::string StripRichText(std::string_view text);
// "#RRGGBB" or "#RRGGBBAA" (either case); false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace mirel
