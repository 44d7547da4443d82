#include "platform/scene/LineWrap.h"

#include <linebreak.h>

namespace mirel {

namespace {

// A little room for rounding, so that a stretch exactly as wide as the line fits.
constexpr float kSlack = 0.01f;

void InitialiseOnce() {
  static const bool done = [] {
    init_linebreak();
    return true;
  }();
  (void)done;
}

}  // namespace

size_t TrailingLineBreakLength(std::string_view s, size_t end) {
  if (end == 0 || end > s.size()) return 0;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char last = byte(end - 1);
  if (last == '\n') return end >= 2 && s[end - 2] == '\r' ? 2 : 1;
  if (last == '\r' || last == '\v' || last == '\f') return 1;
  if (end >= 2 && byte(end - 2) == 0xC2 && last == 0x85) return 2;                                   // U+0085
  if (end >= 3 && byte(end - 3) == 0xE2 && byte(end - 2) == 0x80 && (last == 0xA8 || last == 0xA9)) return 3;  // U+2028/9
  return 0;
}

LineBreakOpportunities::LineBreakOpportunities(std::string_view text) : text_(text), kinds_(text.size(), None) {
  InitialiseOnce();
}

LineBreakOpportunities::Kind LineBreakOpportunities::After(size_t i) {
  if (i >= text_.size()) return Must;
  if (i >= known_) ComputeThrough(i);
  const char k = kinds_[i];
  return k == LINEBREAK_MUSTBREAK ? Must : k == LINEBREAK_ALLOWBREAK ? Allow : None;
}

void LineBreakOpportunities::ComputeThrough(size_t i) {
  // A line feed is a mandatory break, after which the algorithm starts afresh: each paragraph
  // can be looked at on its own.
  while (known_ <= i && known_ < text_.size()) {
    const size_t feed = text_.find('\n', known_);
    const size_t end = feed == std::string_view::npos ? text_.size() : feed + 1;
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text_.data() + known_), end - known_, "zh",
                        kinds_.data() + known_);
    known_ = end;
  }
}

char32_t LineWrapper::NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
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

LineWrapper::LineWrapper(std::string_view text, float wrapWidth, Measure measure)
    : text_(text), wrap_(wrapWidth), measure_(std::move(measure)), breaks_(text) {
  done_ = text_.empty();
}

size_t LineWrapper::StretchEnd(size_t from, bool& mandatory) {
  for (size_t j = from; j < text_.size(); ++j) {
    const LineBreakOpportunities::Kind k = breaks_.After(j);
    if (k == LineBreakOpportunities::None) continue;
    mandatory = k == LineBreakOpportunities::Must;
    return j + 1;
  }
  mandatory = true;
  return text_.size();
}

size_t LineWrapper::FitCharacters(size_t from, size_t to, float& width) {
  size_t end = from;
  NextCodePoint(text_, end);  // at least one character
  width = measure_(from, end);
  while (end < to) {
    size_t more = end;
    NextCodePoint(text_, more);
    if (more > to) break;
    const float w = measure_(from, more);
    if (w > wrap_ + kSlack) break;
    end = more;
    width = w;
  }
  return end;
}

bool LineWrapper::Next(WrappedLine& line) {
  if (done_) return false;
  const size_t n = text_.size();
  if (pos_ >= n) {
    // The text ended with a line feed: one empty line after it.
    done_ = true;
    line = {n, n, n, 0, true};
    return true;
  }
  const size_t start = pos_;
  float width = 0;         // of the visible content placed so far
  float spaces = 0;        // of the spaces after it, counted only when more follows on the line
  size_t contentEnd = start;
  bool hasContent = false;
  size_t cursor = start;
  while (cursor < n) {
    bool mandatory = false;
    const size_t stretchEnd = StretchEnd(cursor, mandatory);
    const size_t feed = mandatory ? TrailingLineBreakLength(text_, stretchEnd) : 0;
    const size_t spaceEnd = stretchEnd - feed;
    size_t visibleEnd = spaceEnd;
    while (visibleEnd > cursor && IsCollapsibleSpace(text_[visibleEnd - 1])) --visibleEnd;
    const float w = visibleEnd > cursor ? measure_(cursor, visibleEnd) : 0.0f;

    if (wrap_ > 0 && visibleEnd > cursor) {
      if (hasContent && width + spaces + w > wrap_ + kSlack) break;  // the stretch starts the next line
      if (!hasContent && w > wrap_ + kSlack) {
        // Wider than a whole line: as many characters as fit, the rest on the next lines.
        float fitted = 0;
        const size_t cut = FitCharacters(cursor, visibleEnd, fitted);
        if (cut < visibleEnd) {
          line = {start, cut, cut, width + spaces + fitted, false};
          pos_ = cut;
          return true;
        }
      }
    }
    if (visibleEnd > cursor) {
      width += spaces + w;
      spaces = 0;
      contentEnd = visibleEnd;
      hasContent = true;
    }
    if (spaceEnd > visibleEnd) spaces += measure_(visibleEnd, spaceEnd);
    cursor = stretchEnd;
    if (mandatory) {
      line = {start, contentEnd, stretchEnd, width, true};
      pos_ = stretchEnd;
      // A text ending with a line feed ends with an empty line; one ending otherwise ends here.
      if (pos_ >= n && feed == 0) done_ = true;
      return true;
    }
  }
  line = {start, contentEnd, cursor, width, false};
  pos_ = cursor;
  if (pos_ >= n) done_ = true;
  return true;
}

}  // namespace mirel
