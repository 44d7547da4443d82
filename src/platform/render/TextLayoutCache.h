#pragma once
// Keeps the layouts of the texts drawn recently, so a text that does not change is not broken
// into lines and measured again every frame. Bounded: the least recently used layouts go first.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/render/TextLayout.h"

namespace mirel {

class Text;

class TextLayoutCache {
 public:
  explicit TextLayoutCache(size_t capacity = 1024) : capacity_(capacity < 1 ? 1 : capacity) {}

  // The layout of `text` wrapped at `wrapWidth` (<= 0: not wrapped). The reference stays valid
  // until the next call.
  const TextBlock& Get(FontLibrary& fonts, const Text& text, float wrapWidth);

  size_t Size() const { return entries_.size(); }
  size_t Misses() const { return misses_; }
  void Clear();

 private:
  using Lru = std::list<std::pair<std::string, TextBlock>>;
  size_t capacity_;
  size_t misses_ = 0;
  Lru lru_;  // most recent first
  std::unordered_map<std::string, Lru::iterator> entries_;
};

}  // namespace mirel
