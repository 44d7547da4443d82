/*
 * Turns styled runs into lines of placed pieces. The layouter joins the runs into one string, and
 * a LineWrapper picks the byte range of each line, calling back into MeasureRange for widths.
 * AddLine then cuts that range into spans of one run and one face and appends the finished line to
 * the block. Both steps take their advances from the same glyph memo, so breaking and drawing
 * agree. LayUntil can be called again with a larger height and goes on where it stopped.
 */
#include "platform/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <limits>

namespace mirel {

namespace {

// Bounds the glyph memo (a chapter uses a few thousand characters).
constexpr size_t kMemoLimit = 1 << 16;

// Face in the top byte, bold in bit 55, pixel size from bit 40, code point at the bottom. Sizes
// are at most 512, so ten bits hold them. Face 1, bold, 28 px, 'A' gives 0x01801C0000000041.
uint64_t GlyphKey(int face, FontStyle style, int px, char32_t cp) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(face) & 0xFF) << 56) |
         (static_cast<uint64_t>(style == FontStyle::Bold) << 55) | (static_cast<uint64_t>(px & 0x3FF) << 40) |
         static_cast<uint64_t>(cp);
}

}  // namespace

int GlyphMemo::FaceFor(FontLibrary& fonts, char32_t cp, FontStyle style) {
  const uint64_t key = GlyphKey(0, style, 0, cp);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  // A full memo is emptied whole; the cost is only asking the fonts again.
  if (faces_.size() >= kMemoLimit) faces_.clear();
  const int face = fonts.FaceFor(cp, style);
  faces_.emplace(key, face);
  return face;
}

float GlyphMemo::Advance(FontLibrary& fonts, int face, FontStyle style, int px, char32_t cp) {
  const uint64_t key = GlyphKey(face, style, px, cp);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  if (advances_.size() >= kMemoLimit) advances_.clear();
  float advance = 0;
  if (TTF_Font* font = fonts.Font(face, style, px)) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0)
      advance = static_cast<float>(adv);
  }
  // A missing font or failed metrics is remembered too, as an advance of 0.
  advances_.emplace(key, advance);
  return advance;
}

char32_t TextLayout::NextCodePoint(const std::string& s, size_t& i) { return LineWrapper::NextCodePoint(s, i); }

TextBlock TextLayout::Lay(FontLibrary& fonts, const std::vector<TextRun>& runs, FontStyle style,
                          float wrapWidth, float lineSpacing, float baseSize) {
  TextLayouter layouter(fonts, runs, style, wrapWidth, lineSpacing, baseSize);
  layouter.LayAll();
  return layouter.TakeBlock();
}

TextLayouter::TextLayouter(FontLibrary& fonts, std::vector<TextRun> runs, FontStyle style, float wrapWidth,
                           float lineSpacing, float baseSize, bool pieces, GlyphMemo* memo)
    : fonts_(fonts),
      runs_(std::move(runs)),
      style_(style),
      lineSpacing_(lineSpacing),
      basePx_(FontLibrary::PixelSize(baseSize)),
      pieces_(pieces),
      ownMemo_(memo ? nullptr : std::make_unique<GlyphMemo>()),
      memo_(memo ? memo : ownMemo_.get()) {
  // With no usable font all_ and runStarts_ stay empty, which Spans checks for.
  if (fonts_.Ready()) {
    for (TextRun& run : runs_) {
      runStarts_.push_back(all_.size());
      all_ += run.text;
      std::string().swap(run.text);  // kept once, in all_ (a chapter is large)
    }
  }
  // Comes after the loop because the callback reads all_ and runStarts_ through this.
  wrapper_ = std::make_unique<LineWrapper>(all_, wrapWidth, [this](size_t b, size_t e) { return MeasureRange(b, e); });
  block_.complete = wrapper_->Done();
}

void TextLayouter::Spans(size_t begin, size_t end, std::vector<Span>& out) {
  out.clear();
  if (runStarts_.empty()) return;
  // The last run starting at or before begin: with starts {0, 5}, byte 4 is in run 0 and byte 5 in
  // run 1. The first start is 0, so the subtraction cannot underflow.
  size_t r = static_cast<size_t>(std::upper_bound(runStarts_.begin(), runStarts_.end(), begin) - runStarts_.begin()) - 1;
  for (size_t i = begin; i < end;) {
    while (r + 1 < runStarts_.size() && i >= runStarts_[r + 1]) ++r;
    const size_t start = i;
    const char32_t cp = LineWrapper::NextCodePoint(all_, i);
    if (cp == '\r') continue;  // dropped; the next character starts a new span
    const int face = memo_->FaceFor(fonts_, cp == '\t' ? U' ' : cp, style_);
    // A span grows only while its bytes are contiguous, so "a\rb" gives [0,1) and [2,3) and
    // SpanText never copies the return.
    if (!out.empty() && out.back().end == start && out.back().run == r && out.back().face == face) out.back().end = i;
    else out.push_back({start, i, r, face});
  }
}

std::string TextLayouter::SpanText(const Span& span) const {
  std::string text = all_.substr(span.begin, span.end - span.begin);
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

float TextLayouter::Width(const Span& span) {
  const int px = FontLibrary::PixelSize(runs_[span.run].fontSize);
  float w = 0;
  for (size_t i = span.begin; i < span.end;) {
    const char32_t cp = LineWrapper::NextCodePoint(all_, i);
    w += memo_->Advance(fonts_, span.face, style_, px, cp == '\t' ? U' ' : cp);
  }
  return w;
}

// Overwrites spans_, a buffer reused between calls; AddLine keeps a list of its own.
float TextLayouter::MeasureRange(size_t begin, size_t end) {
  Spans(begin, end, spans_);
  float w = 0;
  for (const Span& span : spans_) w += Width(span);
  return w;
}

void TextLayouter::AddLine(const WrappedLine& wrapped) {
  TextLine line;
  float ascent = 0, descent = 0, skip = 0;
  auto account = [&](int face, int px) {
    // Metrics are read at once, since asking for this face at another size resizes the same font.
    TTF_Font* font = fonts_.Font(face, style_, px);
    if (!font) return;
    ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(font)));
    descent = std::max(descent, static_cast<float>(-TTF_FontDescent(font)));
    skip = std::max(skip, static_cast<float>(TTF_FontLineSkip(font)));
  };
  std::vector<Span> spans;
  Spans(wrapped.begin, wrapped.end, spans);
  float x = 0;
  for (const Span& span : spans) {
    const TextRun& run = runs_[span.run];
    const int px = FontLibrary::PixelSize(run.fontSize);
    account(span.face, px);
    if (!pieces_) continue;
    const float w = Width(span);
    TextPiece* last = line.pieces.empty() ? nullptr : &line.pieces.back();
    // Spans that look alike join again, so "a\rb" in one run is drawn as the single piece "ab".
    if (last && last->face == span.face && last->pixelSize == px && last->color == run.color) {
      last->text += SpanText(span);
      last->width += w;
    } else {
      TTF_Font* font = fonts_.Font(span.face, style_, px);
      line.pieces.push_back({SpanText(span), span.face, px, run.color, x, w,
                             font ? static_cast<float>(TTF_FontAscent(font)) : 0.0f});
    }
    x += w;
  }
  // The same widths the lines were broken with.
  line.width = pieces_ ? x : wrapped.width;
  // A blank line still takes the height of the base font.
  if (spans.empty()) account(0, basePx_);
  // Ascent 30, descent 8, skip 36 and spacing 1.5 give 38 * 1.5 = 57; the baseline stays at 30,
  // unscaled.
  line.height = std::max(skip, ascent + descent) * lineSpacing_;
  line.baseline = ascent;
  block_.size.x = std::max(block_.size.x, line.width);
  block_.size.y += line.height;
  block_.lines.push_back(std::move(line));
}

const TextBlock& TextLayouter::LayUntil(float height) {
  if (block_.complete) return block_;
  WrappedLine wrapped;
  while (!wrapper_->Done() && block_.size.y < height && wrapper_->Next(wrapped)) AddLine(wrapped);
  block_.complete = wrapper_->Done();
  if (block_.complete) wrapper_.reset();  // its break opportunities are no longer needed
  return block_;
}

const TextBlock& TextLayouter::LayAll() { return LayUntil(std::numeric_limits<float>::infinity()); }

}  // namespace mirel
