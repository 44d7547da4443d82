#pragma once
// The largest picture the portal decodes. Picture addresses come from the server and may point
// anywhere; a file that declares huge dimensions would make the decoder allocate gigabytes, so
// the size is read from the file's header first and a picture beyond these limits is refused
// before any pixel is allocated.

#include <cstdint>

namespace mirel {

struct PictureLimits {
  int maxWidth = 8192;
  int maxHeight = 8192;
  int64_t maxPixels = 64'000'000;  // width × height

  bool Allows(int64_t width, int64_t height) const {
    return width > 0 && height > 0 && width <= maxWidth && height <= maxHeight && width * height <= maxPixels;
  }
};

// Width and height as a file's header declares them.
struct PictureSize {
  int64_t width = 0;
  int64_t height = 0;
};

}  // namespace mirel
