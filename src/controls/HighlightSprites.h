#pragma once
// Which of the shared highlight pictures (SpriteMgr) an image shows, and the swaps between them.
// Pictures are told apart by identity; an image without a picture, or a highlight picture that
// did not load, never matches.

#include <memory>
#include <string>

#include "platform/image/Picture.h"

namespace mirel {

class Image;

enum class HighlightSprite { Select, AgainSelect, CollectActive, NewKTVType };

class HighlightSprites {
 public:
  // The shared picture of the kind; null without a SpriteMgr or when it did not load.
  static PicturePtr Find(HighlightSprite kind);
  static bool Shows(const Image* image, HighlightSprite kind);
  // Puts the shared picture on the image (with its picture name); nothing when it is missing.
  static void Show(Image* image, HighlightSprite kind);
};

}  // namespace mirel
