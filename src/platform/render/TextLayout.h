#pragma once
// Lays styled runs of text out in lines with the real fonts: the lines break where the one
// wrapping routine of texts (platform/scene/LineWrap.h, the Unicode line breaking rules) puts
// them, each character is drawn with the first font face that has it, and the pieces of a line
// sit on a common baseline. Used both to measure texts for layout and to draw them, so both
// agree.
//
// A long text (a chapter of a book) need not be laid out whole before it shows: TextLayouter
// lays lines on demand, so the lines of the first screen are ready at once and the rest follow
// when they are asked for.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/FontLibrary.h"
#include "platform/scene/LineWrap.h"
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
  Vec2 size;  // widest line, sum of line heights (of the lines laid out so far)
  bool complete = true;  // every line is laid out
};

class TextLayout {
 public:
  // `wrapWidth` <= 0: no wrapping. `lineSpacing` scales each line's advance.
  static TextBlock Lay(FontLibrary& fonts, const std::vector<TextRun>& runs, FontStyle style,
                       float wrapWidth, float lineSpacing, float baseSize);
  // Decodes one code point from `text` at `i` (advancing it); bad bytes give U+FFFD.
  static char32_t NextCodePoint(const std::string& text, size_t& i);
};

// What the layout learns about glyphs, kept across texts: the face each character is drawn with
// and its advance at each size (asking the fonts means loading the glyph). Bounded.
class GlyphMemo {
 public:
  int FaceFor(FontLibrary& fonts, char32_t cp, FontStyle style);
  // The advance of `cp` in face `face` at `pixelSize`, in pixels.
  float Advance(FontLibrary& fonts, int face, FontStyle style, int pixelSize, char32_t cp);
  size_t Size() const { return faces_.size() + advances_.size(); }

 private:
  std::unordered_map<uint64_t, int> faces_;
  std::unordered_map<uint64_t, float> advances_;
};

// Lays one text out a few lines at a time. `pieces` false: only the lines' sizes are wanted
// (measuring for layout), so the lines get no pieces and their widths are the wrapped widths.
class TextLayouter {
 public:
  // `memo` (not owned; null: one of its own) may be shared by the layouters of one font library.
  TextLayouter(FontLibrary& fonts, std::vector<TextRun> runs, FontStyle style, float wrapWidth,
               float lineSpacing, float baseSize, bool pieces = true, GlyphMemo* memo = nullptr);
  TextLayouter(const TextLayouter&) = delete;
  TextLayouter& operator=(const TextLayouter&) = delete;

  // Lays lines until the block is at least `height` high or the text is laid out whole.
  const TextBlock& LayUntil(float height);
  const TextBlock& LayAll();
  const TextBlock& Block() const { return block_; }
  bool Done() const { return block_.complete; }
  // The block laid out so far, moved out (the layouter is finished with after this).
  TextBlock TakeBlock() { return std::move(block_); }

 private:
  struct Span {
    size_t begin, end;
    size_t run;
    int face;
  };
  // The stretches of [begin, end) that share a run and a face (tabs as spaces, returns dropped).
  void Spans(size_t begin, size_t end, std::vector<Span>& out);
  // The sum of the advances of the span's characters.
  float Width(const Span& span);
  float MeasureRange(size_t begin, size_t end);
  void AddLine(const WrappedLine& wrapped);
  std::string SpanText(const Span& span) const;

  FontLibrary& fonts_;
  std::vector<TextRun> runs_;
  FontStyle style_;
  float lineSpacing_;
  int basePx_;
  bool pieces_;
  std::string all_;                 // the runs' texts one after another
  std::vector<size_t> runStarts_;   // where each run starts in all_
  std::unique_ptr<LineWrapper> wrapper_;
  TextBlock block_;
  std::vector<Span> spans_;
  std::unique_ptr<GlyphMemo> ownMemo_;
  GlyphMemo* memo_;
};

}  // namespace mirel
