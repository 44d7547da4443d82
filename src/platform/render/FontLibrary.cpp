#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace mirel {

namespace {
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
constexpr bool kResizable = true;  // TTF_SetFontSize sets one open face to any size
#else
constexpr bool kResizable = false;
#endif
// Without TTF_SetFontSize each size is a face of its own: the least recently used go beyond this.
constexpr size_t kSizesPerFace = 6;

// Opens each face once at a small size to check that it loads; keeps the ones that do.
// A missing first face is an error (texts would fall back or vanish); a missing fallback is not.
std::vector<FontFace> Usable(const std::vector<FontFace>& chain) {
  std::vector<FontFace> out;
  for (size_t i = 0; i < chain.size(); ++i) {
    const FontFace& face = chain[i];
    TTF_Font* probe = TTF_OpenFontIndex(face.path.c_str(), 12, face.index);
    if (!probe) {
      if (i == 0)
        Log::Error("font {} (face {}) cannot be opened: {}", face.path, face.index, TTF_GetError());
      else
        Log::Info("fallback font {} (face {}) cannot be opened: {}", face.path, face.index, TTF_GetError());
      continue;
    }
    TTF_CloseFont(probe);
    out.push_back(face);
  }
  return out;
}
}  // namespace

FontSettings FontSettings::Defaults() {
  FontSettings s;
  const std::string noto = "/usr/share/fonts/opentype/noto/";
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  s.regular = {{noto + "NotoSansCJK-Regular.ttc", 2}, {dejavu + "DejaVuSans.ttf", 0}};
  s.bold = {{noto + "NotoSansCJK-Bold.ttc", 2}, {dejavu + "DejaVuSans-Bold.ttf", 0}};
  return s;
}

FontLibrary::FontLibrary(FontSettings settings)
    : regular_(Usable(settings.regular)), bold_(Usable(settings.bold)) {
  if (regular_.empty()) Log::Error("no usable font: texts will not be drawn");
}

FontLibrary::~FontLibrary() {
  for (auto& [key, open] : open_) TTF_CloseFont(open.font);
}

TTF_Font* FontLibrary::Face(int styleKey, int face, const FontFace& file, int pixelSize) {
  ++uses_;
  auto key = std::make_tuple(styleKey, face, kResizable ? 0 : pixelSize);
  if (auto it = open_.find(key); it != open_.end()) {
    Open& open = it->second;
    open.used = uses_;
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
    if (open.size != pixelSize) {
      if (TTF_SetFontSize(open.font, pixelSize) != 0) {
        Log::Error("font {} cannot be set to {} px: {}", file.path, pixelSize, TTF_GetError());
        return nullptr;
      }
      open.size = pixelSize;
    }
#endif
    return open.font;
  }
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
  if (!font) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (!kResizable) {
    // The least recently used size of this face goes when the face has too many.
    size_t sizes = 0;
    auto oldest = open_.end();
    for (auto it = open_.begin(); it != open_.end(); ++it) {
      if (std::get<0>(it->first) != styleKey || std::get<1>(it->first) != face) continue;
      ++sizes;
      if (oldest == open_.end() || it->second.used < oldest->second.used) oldest = it;
    }
    if (sizes >= kSizesPerFace && oldest != open_.end()) {
      TTF_CloseFont(oldest->second.font);
      open_.erase(oldest);
    }
  }
  open_[key] = {font, pixelSize, uses_};
  return font;
}

const std::vector<FontFace>& FontLibrary::Chain(FontStyle style) const {
  // A missing bold chain falls back to the regular faces.
  return style == FontStyle::Bold && !bold_.empty() ? bold_ : regular_;
}

int FontLibrary::FaceCount(FontStyle style) const { return static_cast<int>(Chain(style).size()); }

int FontLibrary::PixelSize(float fontSize) {
  // Rounds to the nearest pixel before clamping: 27.5 gives 28, and 0.3 rounds to 0 and is raised
  // to 1.
  return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
}

TTF_Font* FontLibrary::Font(int face, FontStyle style, int pixelSize) {
  const auto& chain = Chain(style);
  if (chain.empty()) return nullptr;
  face = std::clamp(face, 0, static_cast<int>(chain.size()) - 1);
  pixelSize = std::clamp(pixelSize, 1, 512);
  int styleKey = &chain == &bold_ ? 1 : 0;
  TTF_Font* font = Face(styleKey, face, chain[face], pixelSize);
  if (!font) {
    Log::Error("font {} at {} px cannot be opened: {}", chain[face].path, pixelSize, TTF_GetError());
    if (face != 0) return Font(0, style, pixelSize);
    return nullptr;
  }
  return font;
}

int FontLibrary::FaceFor(char32_t cp, FontStyle style) {
  const auto& chain = Chain(style);
  if (chain.size() <= 1 || cp < 0x80) return 0;
  int styleKey = &chain == &bold_ ? 1 : 0;
  for (int face = 0; face < static_cast<int>(chain.size()); ++face) {
    auto key = std::make_tuple(styleKey, face, cp);
    auto it = provides_.find(key);
    bool has;
    if (it != provides_.end()) {
      has = it->second;
    } else {
      // Whether a face has a glyph does not depend on its size: the face is asked at the size
      // it is set to, if it is open, so no glyph cache is thrown away for the question.
      TTF_Font* font = nullptr;
      if (kResizable) {
        if (auto open = open_.find(std::make_tuple(styleKey, face, 0)); open != open_.end()) font = open->second.font;
      }
      if (!font) font = Font(face, style, 16);
      has = font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp));
      provides_[key] = has;
    }
    if (has) return face;
  }
  return 0;
}

}  // namespace mirel
