#pragma once
// Decoding PNG and JPEG bytes into pictures and encoding pictures as PNG (and JPEG, which the
// tests and benchmarks use to make their inputs), through SDL_image. Safe to call from any
// thread: the codec libraries are loaded once, before the first use.
//
//   DecodeResult r = PictureCodec::Decode(bytes, "poster.jpg");
//   if (!r) Log::Error("{}", r.error);
//   std::string png = PictureCodec::EncodePng(*r.picture).bytes;

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/image/Picture.h"
#include "platform/image/PictureLimits.h"

namespace mirel {

struct DecodeResult {
  std::shared_ptr<const Picture> picture;  // null on failure
  std::string error;                       // what went wrong, naming the source
  bool beyondLimits = false;               // refused for its size: decoding it again is no use
  explicit operator bool() const { return picture != nullptr; }
};

struct EncodeResult {
  std::string bytes;  // the encoded file; empty on failure
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

class PictureCodec {
 public:
  // Decodes a PNG or JPEG (the format is told by its bytes, not by the name). `source` names the
  // input in the picture and in error texts. The size is read from the header first: a picture
  // beyond `limits`, or one whose header gives no size, is refused without decoding; any other
  // format is refused too.
  static DecodeResult Decode(std::string_view bytes, std::string source, const PictureLimits& limits = {});
  // The size a PNG or JPEG header declares; absent for other bytes or a header cut short.
  static std::optional<PictureSize> ReadSize(std::string_view bytes);
  static EncodeResult EncodePng(const Picture& picture);
  // `quality` 1..100.
  static EncodeResult EncodeJpeg(const Picture& picture, int quality = 90);

  // Loads the codec libraries; called by the functions above, idempotent and thread-safe.
  static void EnsureReady();
};

}  // namespace mirel
