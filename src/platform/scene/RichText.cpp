/*
 * Turns tagged text into styled runs with two stacks, one of sizes and one of colours, whose tops
 * style the characters being gathered. ReadTag tries to read one tag at a '<', and the loop in
 * ParseRichText pushes, pops or keeps the character as text. StripRichText goes through the same
 * parse, so it drops exactly the tags that would have taken effect.
 */
#include "platform/scene/RichText.h"

#include <cstdlib>

namespace mirel {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A tag at the start of `text`: its kind, its value, and its length. Only the tags we know
// and with a well-formed value count.
struct Tag {
  enum Kind { None, OpenSize, CloseSize, OpenColor, CloseColor } kind = None;
  float size = 0;
  Color color;
  size_t length = 0;
};

// Kind None tells the caller to treat the '<' as text; the length counts only for the other kinds.
Tag ReadTag(std::string_view text) {
  Tag tag;
  if (text.empty() || text[0] != '<') return tag;
  size_t close = text.find('>');
  if (close == std::string_view::npos) return tag;
  std::string_view body = text.substr(1, close - 1);
  tag.length = close + 1;
  if (body == "/size") {
    tag.kind = Tag::CloseSize;
  } else if (body == "/color") {
    tag.kind = Tag::CloseColor;
  } else if (body.starts_with("size=")) {
    // strtod needs a terminated string, hence the copy. It must consume the whole value, so "12px"
    // is refused, and the negated comparison refuses NaN along with zero.
    std::string value(body.substr(5));
    if (value.empty() || value.size() > 8) return {};
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() || !(v > 0) || value[0] == '+' || value[0] == '-') return {};
    tag.kind = Tag::OpenSize;
    tag.size = static_cast<float>(v);
  } else if (body.starts_with("color=")) {
    std::string_view value = body.substr(6);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (!ParseHexColor(value, tag.color)) return {};
    tag.kind = Tag::OpenColor;
  } else {
    return {};
  }
  return tag;
}

}  // namespace

// Leaves `out` untouched on failure. The alpha byte starts at 255, so "#FF8000" gives 255, 128, 0,
// 255.
bool ParseHexColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]), lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = hi * 16 + lo;
  }
  out = Color::FromBytes(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                         static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3]));
  return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, Color baseColor) {
  std::vector<TextRun> runs;
  // The base entries at the bottom are never popped, so back() is valid throughout.
  std::vector<float> sizes{baseSize};
  std::vector<Color> colors{baseColor};
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    if (!runs.empty() && runs.back().fontSize == sizes.back() && runs.back().color == colors.back())
      runs.back().text += current;
    else
      runs.push_back({current, sizes.back(), colors.back()});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    Tag tag = text[i] == '<' ? ReadTag(text.substr(i)) : Tag{};
    // A closing tag with nothing open stays literal.
    if ((tag.kind == Tag::CloseSize && sizes.size() == 1) || (tag.kind == Tag::CloseColor && colors.size() == 1))
      tag.kind = Tag::None;
    if (tag.kind == Tag::None) {
      // Only the '<' is given up, not the text up to '>', so in "<b<size=20>" the inner size tag
      // is still found.
      current += text[i];
      ++i;
      continue;
    }
    // The text gathered so far belongs to the old style, so it must be stored before the stacks
    // change.
    flush();
    switch (tag.kind) {
      case Tag::OpenSize: sizes.push_back(tag.size); break;
      case Tag::CloseSize: sizes.pop_back(); break;
      case Tag::OpenColor: colors.push_back(tag.color); break;
      case Tag::CloseColor: colors.pop_back(); break;
      case Tag::None: break;
    }
    i += tag.length;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& run : ParseRichText(text, 1, Color::White())) out += run.text;
  return out;
}

}  // namespace mirel
