#pragma once
// A picture (or a plain colour when it has none) filling the node's rect, optionally filled
// partly (progress bars, rings) by `fillAmount`.

#include <memory>
#include <string>

#include "platform/scene/Graphic.h"

namespace mirel {

class Picture;  // decoded pixels; defined by the image library

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts. Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: Bottom, Right,
// Top, Left (the fill turns from that side).
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
  MIREL_BEHAVIOUR(Image)
 public:
  std::shared_ptr<const Picture> sprite;
  // The name the picture was loaded from (asset name or address); shown in scene dumps.
  std::string spriteName;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;     // 0..1
  bool fillClockwise = true;   // Radial360 only
  bool preserveAspect = false;

  void SetSprite(std::shared_ptr<const Picture> picture, std::string name) {
    sprite = std::move(picture);
    spriteName = std::move(name);
  }

  uint32_t Kinds() const override { return kKindGraphic | kKindImage; }
  static void DeclareFields(Fields<Image> f) {
    Graphic::DeclareFields(f);
    f.Field("sprite", &Image::spriteName)
        .Copied(&Image::sprite)
        .Enum("type", &Image::type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}})
        // In a layout "type" names the component's class, so the image type is set as "imageType".
        .Enum("imageType", &Image::type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}})
        .Enum("fillMethod", &Image::fillMethod,
              {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
               {"Radial360", FillMethod::Radial360}})
        .Enum("fillOrigin", &Image::fillOrigin,
              {{"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}, {"Bottom", FillOrigin::Bottom},
               {"Top", FillOrigin::Top}})
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
  }
};

}  // namespace mirel
