/*
 * Opens fonts on demand and picks the face that can draw a character. The constructor filters the
 * configured chains, so face numbers count only the faces that opened; FaceFor walks a chain to
 * find such a number, and Font turns it and a pixel size into a cached font. The destructor closes
 * what Font opened, so the returned pointers live no longer than the library.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace mirel {

namespace {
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
  // Fonts have to be closed while SDL_ttf is still running, so the library must be destroyed
  // before the last SdlVideo handle is released.
  for (auto& [key, font] : open_) TTF_CloseFont(font);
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
  // The key names the chain really used, not the style asked for. A bold request that fell back to
  // the regular faces therefore shares their cached fonts.
  int styleKey = &chain == &bold_ ? 1 : 0;
  auto key = std::make_tuple(styleKey, face, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(chain[face].path.c_str(), pixelSize, chain[face].index);
  if (!font) {
    Log::Error("font {} at {} px cannot be opened: {}", chain[face].path, pixelSize, TTF_GetError());
    // A later face that fails at this size is replaced by the first one. Face 0 must not retry
    // itself, or the recursion would not end.
    if (face != 0) return Font(0, style, pixelSize);
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  open_[key] = font;
  return font;
}

int FontLibrary::FaceFor(char32_t cp, FontStyle style) {
  const auto& chain = Chain(style);
  // ASCII is taken to be in the first face, which spares the lookup for common text.
  if (chain.size() <= 1 || cp < 0x80) return 0;
  int styleKey = &chain == &bold_ ? 1 : 0;
  for (int face = 0; face < static_cast<int>(chain.size()); ++face) {
    auto key = std::make_tuple(styleKey, face, cp);
    auto it = provides_.find(key);
    bool has;
    if (it != provides_.end()) {
      has = it->second;
    } else {
      // Whether a face has a glyph does not depend on the size, so one probe at a fixed size
      // answers for all sizes, and the answer is kept.
      TTF_Font* font = Font(face, style, 16);
      has = font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp));
      provides_[key] = has;
    }
    if (has) return face;
  }
  return 0;
}

}  // namespace mirel
