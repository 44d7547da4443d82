/*
 * Finds the layouter of a text by a byte key of its inputs, or makes one, then has it lay lines
 * down to the height asked for. The list holds the layouters in order of use and the map points
 * into it, so both must change together.
 */
#include "platform/render/TextLayoutCache.h"

#include <cstring>

#include "platform/scene/RichText.h"
#include "platform/scene/Text.h"

namespace mirel {

namespace {
void Append(std::string& key, float v) {
  char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  key.append(bytes, sizeof v);
}
}  // namespace

const TextBlock& TextLayoutCache::Get(FontLibrary& fonts, const Text& text, float wrapWidth, float height) {
  // Everything the layout depends on; the base colour too, since tag-less runs carry it.
  std::string key;
  key.reserve(text.text.size() + 32);
  // These floats and the two bytes after them have a fixed length, so the text that follows cannot
  // blur into them. Height stays out: a taller request extends the same layouter.
  for (float v : {text.fontSize, wrapWidth, text.lineSpacing, text.color.r, text.color.g, text.color.b, text.color.a})
    Append(key, v);
  key += static_cast<char>(text.richText ? 1 : 0);
  key += static_cast<char>(text.fontStyle);
  key += text.text;

  if (auto it = entries_.find(key); it != entries_.end()) {
    // Splicing moves the entry to the front without invalidating the map's iterator.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->second->LayUntil(height);
  }
  ++misses_;
  std::vector<TextRun> runs = text.richText ? ParseRichText(text.text, text.fontSize, text.color)
                                            : std::vector<TextRun>{{text.text, text.fontSize, text.color}};
  lru_.emplace_front(key, std::make_unique<TextLayouter>(fonts, std::move(runs), text.fontStyle, wrapWidth,
                                                        text.lineSpacing, text.fontSize, true, &memo_));
  entries_[std::move(key)] = lru_.begin();
  while (lru_.size() > capacity_) {
    // The map entry goes first, as its key is read from the list node.
    entries_.erase(lru_.back().first);
    lru_.pop_back();
  }
  return lru_.front().second->LayUntil(height);
}

void TextLayoutCache::Clear() {
  lru_.clear();
  entries_.clear();
}

}  // namespace mirel
