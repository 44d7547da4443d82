#pragma once
// The fonts texts are drawn with: a chain of faces per style, tried in order for each character
// (Noto Sans CJK SC first, which covers Chinese, Latin and signs such as "℃"; DejaVu Sans after
// it for what the first lacks). Fonts are opened per pixel size on first use and kept.
//
//   FontLibrary fonts;                       // the default chain
//   TTF_Font* f = fonts.Font(fonts.FaceFor(U'中', FontStyle::Normal), FontStyle::Normal, 28);

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace mirel {

struct FontFace {
  std::string path;
  long index = 0;  // face inside a collection (.ttc)
};

struct FontSettings {
  std::vector<FontFace> regular;
  std::vector<FontFace> bold;
  // Noto Sans CJK SC (face 2 of the collections of fonts-noto-cjk), then DejaVu Sans.
  static FontSettings Defaults();
};

class FontLibrary {
 public:
  // Needs the font library started (SdlVideo::Acquire). Faces that cannot be opened are logged
  // once and left out of the chain.
  explicit FontLibrary(FontSettings settings = FontSettings::Defaults());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // At least one face of the regular chain opened.
  bool Ready() const { return !regular_.empty(); }
  int FaceCount(FontStyle style) const;
  // The first face of the chain that has a glyph for `cp`; 0 when none has (its "missing" glyph
  // is drawn).
  int FaceFor(char32_t cp, FontStyle style);
  // The font of face `face` at `pixelSize` (clamped to 1..512); nullptr when not Ready(). The
  // same face asked for at another size is the same font set to that size, so use the font
  // before asking for another.
  TTF_Font* Font(int face, FontStyle style, int pixelSize);
  // Faces open now (each at one size at a time).
  int OpenFonts() const { return static_cast<int>(open_.size()); }
  // Pixel size used for a scene font size.
  static int PixelSize(float fontSize);

 private:
  const std::vector<FontFace>& Chain(FontStyle style) const;
  std::vector<FontFace> regular_;
  std::vector<FontFace> bold_;
  // The face `face` of a chain at any size: opened once and resized as asked.
  TTF_Font* Face(int styleKey, int face, const FontFace& file, int pixelSize);
  struct Open {
    TTF_Font* font = nullptr;
    int size = 0;         // the pixel size it is set to now
    uint64_t used = 0;    // for the bounded set of sizes where fonts cannot be resized
  };
  std::map<std::tuple<int, int, int>, Open> open_;  // (style, face, size or 0 when resizable)
  uint64_t uses_ = 0;
  std::map<std::tuple<int, int, char32_t>, bool> provides_;
};

}  // namespace mirel
