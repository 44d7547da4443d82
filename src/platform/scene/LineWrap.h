#pragma once
// The one routine that breaks texts into lines, used by the layout's estimate and by the
// renderer's real-font layout alike, so both put the breaks in the same places.
//
// Where a line may break comes from the Unicode line breaking algorithm (libunibreak, with the
// Chinese tailoring): between words of Latin text, between two Chinese characters, never before
// a closing mark ("，", "。", "、", "」", "！", "？", …) nor after an opening one ("「", "（", "“"),
// never inside a number. A line feed (and the other mandatory breaks) ends a paragraph; a text
// ending with one ends with an empty line. Lines are filled greedily: a stretch between two break
// opportunities goes on the current line when it fits, else it starts the next one; a stretch
// wider than a whole line is cut between characters. Spaces at a wrap stay at the end of the
// line they follow and take no width there.
//
// The wrapper is incremental: it finds the break opportunities a paragraph at a time and gives
// one line per call, so the first lines of a long chapter are ready before the rest is looked at.
//
//   LineWrapper wrap(text, 600, [&](size_t b, size_t e) { return WidthOf(text.substr(b, e - b)); });
//   for (WrappedLine line; wrap.Next(line);) Show(text.substr(line.begin, line.end - line.begin));

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace mirel {

// The break opportunities of a UTF-8 text, found on demand a paragraph (up to a line feed) at a
// time. The text must outlive the object.
class LineBreakOpportunities {
 public:
  enum Kind : char { Must = 0, Allow = 1, None = 2 };

  explicit LineBreakOpportunities(std::string_view text);
  // Whether a line may (Allow), must (Must) or may not (None) break after the byte at `i`; bytes
  // inside a character give None. The last byte of the text gives Must.
  Kind After(size_t i);
  // Bytes looked at so far (the opportunities are known up to here).
  size_t Known() const { return known_; }

 private:
  void ComputeThrough(size_t i);
  std::string_view text_;
  std::vector<char> kinds_;
  size_t known_ = 0;
};

struct WrappedLine {
  size_t begin = 0;   // first byte of the line
  size_t end = 0;     // end of the line's visible content: trailing spaces and the line feed left out
  size_t next = 0;    // where the next line starts
  float width = 0;    // of [begin, end), as the sum of the measured stretches
  bool paragraphEnd = false;  // the line ends at a mandatory break (or at the end of the text)
};

class LineWrapper {
 public:
  // The width of text[begin, end): a stretch inside one line, without line feeds.
  using Measure = std::function<float(size_t begin, size_t end)>;

  // `wrapWidth` <= 0: lines break only at line feeds. The text must outlive the wrapper.
  LineWrapper(std::string_view text, float wrapWidth, Measure measure);

  // The next line; false once the text is used up (an empty text has no line).
  bool Next(WrappedLine& line);
  bool Done() const { return done_; }
  // Bytes laid out so far.
  size_t Position() const { return pos_; }

  // Decodes one code point at `i` (advancing it); bad bytes give U+FFFD and count one byte.
  static char32_t NextCodePoint(std::string_view text, size_t& i);
  // Space characters that vanish at a wrap (space and tab).
  static bool IsCollapsibleSpace(char c) { return c == ' ' || c == '\t'; }

 private:
  // The end of the stretch that starts at `from`: just after the next break opportunity.
  size_t StretchEnd(size_t from, bool& mandatory);
  // Cuts a stretch too wide for a line: the end of as many characters from `from` as fit (at
  // least one).
  size_t FitCharacters(size_t from, size_t to, float& width);

  std::string_view text_;
  float wrap_;
  Measure measure_;
  LineBreakOpportunities breaks_;
  size_t pos_ = 0;
  bool done_ = false;
};

// The byte length of the line feed (or other mandatory break) ending text[.., end), 0 if none.
size_t TrailingLineBreakLength(std::string_view text, size_t end);

}  // namespace mirel
