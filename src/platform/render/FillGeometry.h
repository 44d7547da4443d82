#pragma once
// The triangles an image is drawn with, in the node's local space (y up), with texture
// coordinates (u right, v down, 0..1 over the picture): the whole rect for a simple image, the cut
// rect for horizontal and vertical fills, and a fan about the centre for radial fills.

#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Image.h"

namespace mirel {

struct FillVertex {
  Vec2 position;
  Vec2 uv;
};

struct FillMesh {
  std::vector<FillVertex> vertices;
  std::vector<int> indices;  // triangles
};

struct FillShape {
  ImageType type = ImageType::Simple;
  FillMethod method = FillMethod::Horizontal;
  FillOrigin origin = FillOrigin::Left;
  float amount = 1;
  bool clockwise = true;
};

class FillGeometry {
 public:
  static FillMesh Build(const Rect& rect, const FillShape& fill);
  // The rect shrunk (and centred) to the picture's aspect ratio.
  static Rect PreserveAspect(const Rect& rect, float pictureWidth, float pictureHeight);
  static FillShape FromImage(const Image& image);

 private:
  static FillMesh Quad(const Rect& rect, Vec2 uvMin, Vec2 uvMax);
  static FillMesh Radial(const Rect& rect, FillOrigin origin, float amount, bool clockwise);
};

}  // namespace mirel
