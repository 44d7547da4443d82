#pragma once
// Rasterises pieces of text into pictures (white glyphs with anti-aliased alpha; the renderer
// tints them with the text's colour when it draws, so a colour change or a colour tween reuses
// the same raster) and keeps the most recently used ones, bounded by memory.
//
//   PicturePtr p = rasterizer.Rasterize({"温度 26℃", face, FontStyle::Normal, 28});

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/image/Picture.h"
#include "platform/render/FontLibrary.h"

namespace mirel {

struct RasterKey {
  std::string text;
  int face = 0;
  FontStyle style = FontStyle::Normal;
  int pixelSize = 0;
  bool operator==(const RasterKey&) const = default;
};

class TextRasterizer {
 public:
  explicit TextRasterizer(FontLibrary& fonts, size_t byteBudget = 64u << 20);

  // The raster of the piece (cached); null for an empty text or when no font is usable.
  PicturePtr Rasterize(const RasterKey& key);

  size_t CachedCount() const { return entries_.size(); }
  size_t CachedBytes() const { return bytes_; }
  // Rasters made since construction (cache misses).
  size_t RasterCount() const { return rasters_; }
  void Clear();

 private:
  struct KeyHash {
    size_t operator()(const RasterKey& k) const;
  };
  using Lru = std::list<std::pair<RasterKey, PicturePtr>>;
  void Trim();

  FontLibrary& fonts_;
  size_t budget_;
  size_t bytes_ = 0;
  size_t rasters_ = 0;
  Lru lru_;  // most recent first
  std::unordered_map<RasterKey, Lru::iterator, KeyHash> entries_;
};

}  // namespace mirel
