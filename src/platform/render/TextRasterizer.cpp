/*
 * Draws a piece of text with SDL_ttf, repacks the surface into a tight RGBA picture and stores it
 * under its key. A list ordered by use holds the pictures, a map finds them, and a running byte
 * total decides when old ones are dropped; the three change together.
 */
#include "platform/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <functional>

#include "platform/log/Log.h"

namespace mirel {

size_t TextRasterizer::KeyHash::operator()(const RasterKey& k) const {
  size_t h = std::hash<std::string>()(k.text);
  // Different keys may hash alike, for example when face, size and style add up to the same sum;
  // RasterKey's operator== then tells them apart.
  h ^= std::hash<int>()(k.face * 131 + k.pixelSize * 7 + static_cast<int>(k.style)) + 0x9e3779b9 +
       (h << 6) + (h >> 2);
  return h;
}

TextRasterizer::TextRasterizer(FontLibrary& fonts, size_t byteBudget)
    : fonts_(fonts), budget_(byteBudget) {}

PicturePtr TextRasterizer::Rasterize(const RasterKey& key) {
  if (key.text.empty()) return nullptr;
  if (auto it = entries_.find(key); it != entries_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->second;
  }
  TTF_Font* font = fonts_.Font(key.face, key.style, key.pixelSize);
  // Failures return before anything is stored, so the next call with the same key tries again.
  if (!font) return nullptr;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) {
    Log::Error("text \"{}\" at {} px cannot be drawn: {}", key.text, key.pixelSize, TTF_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return nullptr;
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  // Copied row by row because a surface's pitch may exceed the 4 bytes per pixel: at width 10 each
  // row gives 40 bytes and any padding is skipped.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
  PicturePtr picture = Picture::Make(rgba->w, rgba->h, std::move(pixels), "text:" + key.text);
  SDL_FreeSurface(rgba);
  ++rasters_;
  lru_.emplace_front(key, picture);
  entries_[key] = lru_.begin();
  bytes_ += picture->BytesHeld();
  Trim();
  return picture;
}

void TextRasterizer::Trim() {
  // Keep at least the newest raster even when it alone exceeds the budget.
  while (bytes_ > budget_ && lru_.size() > 1) {
    // `key` refers into the list node, so the map entry has to go before pop_back frees it.
    auto& [key, picture] = lru_.back();
    bytes_ -= picture->BytesHeld();
    entries_.erase(key);
    lru_.pop_back();
  }
}

void TextRasterizer::Clear() {
  lru_.clear();
  entries_.clear();
  bytes_ = 0;
}

}  // namespace mirel
