#pragma once
// Keeps the layouts of the texts drawn recently, so a text that does not change is not broken
// into lines and measured again every frame. Bounded: the least recently used layouts go first.
// A layout is made only as far as it has been asked for: a long text shown from its top has its
// first screen of lines laid out, and more as it scrolls.

#include <cstddef>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/TextLayout.h"

namespace mirel {

class Text;

class TextLayoutCache {
 public:
  explicit TextLayoutCache(size_t capacity = 1024) : capacity_(capacity < 1 ? 1 : capacity) {}

  // The layout of `text` wrapped at `wrapWidth` (<= 0: not wrapped), with its lines laid out at
  // least `height` down (or all of them; see TextBlock::complete). The reference stays valid
  // until the next call.
  const TextBlock& Get(FontLibrary& fonts, const Text& text, float wrapWidth,
                       float height = std::numeric_limits<float>::infinity());

  size_t Size() const { return entries_.size(); }
  size_t Misses() const { return misses_; }
  void Clear();

 private:
  using Lru = std::list<std::pair<std::string, std::unique_ptr<TextLayouter>>>;
  size_t capacity_;
  size_t misses_ = 0;
  GlyphMemo memo_;  // before the layouts, which use it
  Lru lru_;  // most recent first
  std::unordered_map<std::string, Lru::iterator> entries_;
};

}  // namespace mirel
