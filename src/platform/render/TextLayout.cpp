#include "platform/render/TextLayout.h"

#include <SDL_ttf.h>
#include <linebreak.h>

#include <algorithm>

namespace mirel {

namespace {

enum class TokenKind { Word, Space, Newline };

// A unit of line breaking: a word (or one wide character), a space, or a line break. `glued`: no
// line may start with this token; it goes to the next line with the token before it (a
// full-width comma after a Chinese character, a closing bracket, a word written in two fonts).
struct Token {
  TokenKind kind;
  std::string text;
  size_t run;
  int face;
  float width = 0;
  bool glued = false;
};

float Width(FontLibrary& fonts, const std::string& text, int face, FontStyle style, int px) {
  TTF_Font* font = fonts.Font(face, style, px);
  if (!font || text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

// The line break opportunities of the whole text (all runs one after another) by the Unicode
// line breaking algorithm: for each byte, whether a line may break after it.
std::vector<char> BreakOpportunities(const std::vector<TextRun>& runs) {
  static const bool initialised = [] {
    init_linebreak();
    return true;
  }();
  (void)initialised;
  std::string all;
  for (const TextRun& run : runs) all += run.text;
  std::vector<char> breaks(all.size(), LINEBREAK_NOBREAK);
  if (!all.empty())
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(all.data()), all.size(), "zh", breaks.data());
  return breaks;
}

std::vector<Token> Tokenise(FontLibrary& fonts, const std::vector<TextRun>& runs, FontStyle style) {
  const std::vector<char> breaks = BreakOpportunities(runs);
  std::vector<Token> tokens;
  size_t offset = 0;                // of the run in the whole text
  bool breakBefore = true;          // a line may break before the next character
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      size_t start = i;
      char32_t cp = TextLayout::NextCodePoint(s, i);
      std::string ch = s.substr(start, i - start);
      const bool mayBreakBefore = breakBefore;
      const char after = breaks[offset + i - 1];
      breakBefore = after == LINEBREAK_ALLOWBREAK || after == LINEBREAK_MUSTBREAK;
      if (cp == '\n') {
        tokens.push_back({TokenKind::Newline, "", r, 0});
        continue;
      }
      if (cp == '\r') continue;
      if (cp == ' ' || cp == '\t') {
        tokens.push_back({TokenKind::Space, " ", r, 0, 0, !mayBreakBefore});
        continue;
      }
      int face = fonts.FaceFor(cp, style);
      Token* last = tokens.empty() ? nullptr : &tokens.back();
      if (!mayBreakBefore && last && last->kind == TokenKind::Word && last->run == r && last->face == face)
        last->text += ch;
      else
        tokens.push_back({TokenKind::Word, ch, r, face, 0, !mayBreakBefore && last && last->kind != TokenKind::Newline});
    }
    offset += s.size();
  }
  for (auto& t : tokens)
    if (t.kind != TokenKind::Newline)
      t.width = Width(fonts, t.text, t.face, style, FontLibrary::PixelSize(runs[t.run].fontSize));
  return tokens;
}

// Splits a word wider than the line into pieces that fit (at least one character each).
std::vector<Token> SplitWord(FontLibrary& fonts, const Token& word, const TextRun& run,
                             FontStyle style, float wrapWidth) {
  std::vector<Token> parts;
  int px = FontLibrary::PixelSize(run.fontSize);
  size_t i = 0;
  Token current{TokenKind::Word, "", word.run, word.face};
  while (i < word.text.size()) {
    size_t start = i;
    TextLayout::NextCodePoint(word.text, i);
    std::string candidate = current.text + word.text.substr(start, i - start);
    float w = Width(fonts, candidate, word.face, style, px);
    if (w > wrapWidth && !current.text.empty()) {
      parts.push_back(current);
      current.text = word.text.substr(start, i - start);
      current.width = Width(fonts, current.text, word.face, style, px);
    } else {
      current.text = std::move(candidate);
      current.width = w;
    }
  }
  if (!current.text.empty()) parts.push_back(current);
  return parts;
}

}  // namespace

char32_t TextLayout::NextCodePoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

TextBlock TextLayout::Lay(FontLibrary& fonts, const std::vector<TextRun>& runs, FontStyle style,
                          float wrapWidth, float lineSpacing, float baseSize) {
  TextBlock block;
  if (!fonts.Ready()) return block;
  std::vector<Token> tokens = Tokenise(fonts, runs, style);

  // Greedy filling of lines with tokens. A token glued to the one before it moves to the next
  // line together with it, so no line starts with it.
  std::vector<std::vector<Token>> lines(1);
  float x = 0;
  bool groupTooWide = false;  // the group being placed is wider than a line: it breaks anywhere
  for (size_t k = 0; k < tokens.size(); ++k) {
    Token& t = tokens[k];
    if (t.kind == TokenKind::Newline) {
      lines.emplace_back();
      x = 0;
      continue;
    }
    if (t.kind == TokenKind::Space && x == 0 && !lines.back().empty()) continue;  // after a wrap
    if (t.kind == TokenKind::Word && (!t.glued || groupTooWide)) {
      // The width of the word with every token glued after it.
      float group = t.width;
      for (size_t g = k + 1; g < tokens.size() && tokens[g].glued && tokens[g].kind != TokenKind::Newline; ++g)
        group += tokens[g].width;
      if (!t.glued) groupTooWide = wrapWidth > 0 && group > wrapWidth;
      if (groupTooWide) group = t.width;
      if (wrapWidth > 0 && x > 0 && x + group > wrapWidth) {
        while (!lines.back().empty() && lines.back().back().kind == TokenKind::Space)
          lines.back().pop_back();
        lines.emplace_back();
        x = 0;
      }
    }
    if (wrapWidth > 0 && t.kind == TokenKind::Word && t.width > wrapWidth) {
      auto parts = SplitWord(fonts, t, runs[t.run], style, wrapWidth);
      for (size_t p = 0; p < parts.size(); ++p) {
        if (p > 0) {
          lines.emplace_back();
          x = 0;
        }
        x += parts[p].width;
        lines.back().push_back(parts[p]);
      }
      continue;
    }
    x += t.width;
    lines.back().push_back(t);
  }

  int basePx = FontLibrary::PixelSize(baseSize);
  for (auto& tokensOfLine : lines) {
    TextLine line;
    float ascent = 0, descent = 0, skip = 0;
    auto account = [&](int face, int px) {
      TTF_Font* font = fonts.Font(face, style, px);
      if (!font) return;
      ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(font)));
      descent = std::max(descent, static_cast<float>(-TTF_FontDescent(font)));
      skip = std::max(skip, static_cast<float>(TTF_FontLineSkip(font)));
    };
    float lx = 0;
    for (const Token& t : tokensOfLine) {
      const TextRun& run = runs[t.run];
      int px = FontLibrary::PixelSize(run.fontSize);
      account(t.face, px);
      TextPiece* last = line.pieces.empty() ? nullptr : &line.pieces.back();
      if (last && last->face == t.face && last->pixelSize == px && last->color == run.color) {
        last->text += t.text;
        last->width += t.width;
      } else {
        TTF_Font* font = fonts.Font(t.face, style, px);
        line.pieces.push_back({t.text, t.face, px, run.color, lx, t.width,
                               font ? static_cast<float>(TTF_FontAscent(font)) : 0.0f});
      }
      lx += t.width;
    }
    // Pieces were merged: measure them again so kerning inside a piece is counted once.
    lx = 0;
    for (auto& piece : line.pieces) {
      piece.x = lx;
      piece.width = Width(fonts, piece.text, piece.face, style, piece.pixelSize);
      lx += piece.width;
    }
    if (line.pieces.empty()) account(0, basePx);
    line.width = lx;
    line.height = std::max(skip, ascent + descent) * lineSpacing;
    line.baseline = ascent;
    block.size.x = std::max(block.size.x, line.width);
    block.size.y += line.height;
    block.lines.push_back(std::move(line));
  }
  // An empty text measures nothing.
  if (runs.empty()) {
    block.lines.clear();
    block.size = {0, 0};
  }
  return block;
}

}  // namespace mirel
