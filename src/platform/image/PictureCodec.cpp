/*
 * Converts between PNG or JPEG bytes and Picture by way of SDL surfaces. Decoding goes from cheap
 * to costly: the leading bytes tell the format, the header gives the size, the limits are checked,
 * and only then does SDL_image decode; the result is converted to RGBA and copied into a Picture.
 * Encoding wraps the picture's pixels in a surface without copying them and lets SDL_image write
 * through a custom SDL_RWops into the result's string. Both paths call EnsureReady first.
 */
#include "platform/image/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace mirel {

namespace {

// An SDL_RWops that appends whatever is written to a string (SDL has no growable memory stream).
struct StringSink {
  // Borrowed: the string and this struct must outlive the SDL_RWops that points at them.
  std::string* out;
  Sint64 position = 0;
};

Sint64 SinkSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<StringSink*>(rw->hidden.unknown.data1)->out->size());
}

// Moves only the position, never the string. With 100 bytes held, an offset of -10 from the end
// gives 90. A position past the end is allowed, and the next write fills the gap with zero bytes.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? sink->position
                                                                  : SinkSize(rw);
  Sint64 next = base + offset;
  // SDL_SetError returns -1, which is how a seek reports failure; the old position stays.
  if (next < 0) return SDL_SetError("seek before the start");
  sink->position = next;
  return next;
}

size_t SinkRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
  auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
  size_t available = sink->out->size() > static_cast<size_t>(sink->position)
                         ? sink->out->size() - static_cast<size_t>(sink->position)
                         : 0;
  // Only whole items are read: with 10 bytes left and items of 4, two items or 8 bytes are copied.
  // The zero test avoids a division by zero.
  size_t items = size == 0 ? 0 : std::min(count, available / size);
  std::memcpy(ptr, sink->out->data() + sink->position, items * size);
  sink->position += static_cast<Sint64>(items * size);
  return items;
}

size_t SinkWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
  auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
  size_t bytes = size * count;
  // After a seek back, a write replaces existing bytes and grows the string only as far as needed:
  // 20 bytes at position 90 of 100 overwrite 10 and extend it to 110.
  size_t end = static_cast<size_t>(sink->position) + bytes;
  if (sink->out->size() < end) sink->out->resize(end);
  std::memcpy(sink->out->data() + sink->position, ptr, bytes);
  sink->position = static_cast<Sint64>(end);
  return count;
}

// Frees the SDL_RWops alone; the sink and its string belong to Encode.
int SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

SDL_RWops* MakeSink(StringSink* sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The callbacks are plain functions, so this pointer is their only way to reach the sink.
  rw->hidden.unknown.data1 = sink;
  return rw;
}

// A surface that borrows the picture's pixels (SDL_image only reads them when saving).
SDL_Surface* BorrowSurface(const Picture& picture) {
  // SDL takes a non-const pointer, hence the cast. Freeing such a surface leaves the pixels alone,
  // but the picture must outlive it. Rows are packed, so the pitch is width * 4, and RGBA32 means
  // red, green, blue, alpha in memory on any byte order.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.Pixels().data()),
                                            picture.Width(), picture.Height(), 32,
                                            picture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
}

// Shared by both formats. `save` must return 0 on success and close the SDL_RWops itself, since
// nothing here closes it.
template <typename SaveFn>
EncodeResult Encode(const Picture& picture, const char* format, SaveFn save) {
  PictureCodec::EnsureReady();
  EncodeResult result;
  // A live picture has a size and so is not Empty(), yet it holds no pixels to encode.
  if (picture.Empty() || picture.Pixels().empty()) {
    result.error = "cannot encode " + picture.Source() + " as " + format + ": it has no pixels";
    return result;
  }
  SDL_Surface* surface = BorrowSurface(picture);
  if (!surface) {
    result.error = "cannot encode " + picture.Source() + " as " + format + ": " + SDL_GetError();
    return result;
  }
  StringSink sink{&result.bytes};
  SDL_RWops* rw = MakeSink(&sink);
  // A sink that could not be allocated takes the same error path as a failed save.
  int rc = rw ? save(surface, rw) : -1;
  SDL_FreeSurface(surface);
  if (rc != 0) {
    result.error = "cannot encode " + picture.Source() + " as " + format + ": " + SDL_GetError();
    // The encoder may have written part of a file before failing, and bytes must be empty on
    // failure.
    result.bytes.clear();
  }
  return result;
}

enum class Format { Png, Jpeg, Other };

Format FormatOf(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return Format::Png;
  // The casts matter where char is signed: a 0xFF byte would read as -1 and never match.
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
      static_cast<unsigned char>(b[2]) == 0xFF)
    return Format::Jpeg;
  return Format::Other;
}

// Each byte is made unsigned before widening, or one above 0x7F would spread ones over the higher
// bits. The caller must make sure that four bytes exist at `at`.
uint32_t Big32(std::string_view b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

uint32_t Big16(std::string_view b, size_t at) { return (uint32_t(uint8_t(b[at])) << 8) | uint8_t(b[at + 1]); }

// The first chunk of a PNG is IHDR: length, "IHDR", width, height.
std::optional<PictureSize> PngSize(std::string_view b) {
  // 8 signature bytes, 4 of length and 4 of type put the width at 16 and the height at 20, so 24
  // bytes are needed.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  return PictureSize{Big32(b, 16), Big32(b, 20)};
}

// Walks the JPEG's marker segments up to its frame header (SOF0..SOF15 but DHT, JPG and DAC):
// length, precision, height, width.
std::optional<PictureSize> JpegSize(std::string_view b) {
  // Skips the two-byte start-of-image marker.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (uint8_t(b[at]) != 0xFF) return std::nullopt;
    const uint8_t marker = uint8_t(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      // Moves one byte only, because the second 0xFF may itself begin the real marker.
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image end or scan before a frame
    const uint32_t length = Big16(b, at + 2);
    // The length counts its own two bytes, so a smaller value is malformed.
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Length, precision, height and width take 2 + 1 + 2 + 2 = 7 bytes, the last at at + 8. For
      // FF C0 00 11 08 02 D0 05 00 the height is 0x02D0 = 720 and the width 0x0500 = 1280.
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      const uint32_t height = Big16(b, at + 5), width = Big16(b, at + 7);
      if (height == 0) return std::nullopt;  // height given later (DNL): no size to check up front
      return PictureSize{width, height};
    }
    // Adds the two marker bytes, which the length leaves out: a segment at 2 with length 16 leads
    // to 20.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> PictureCodec::ReadSize(std::string_view bytes) {
  switch (FormatOf(bytes)) {
    case Format::Png: return PngSize(bytes);
    case Format::Jpeg: return JpegSize(bytes);
    case Format::Other: break;
  }
  return std::nullopt;
}

void PictureCodec::EnsureReady() {
  // Threads that arrive during the first call wait until it has finished, so none goes on with the
  // libraries half loaded.
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

DecodeResult PictureCodec::Decode(std::string_view bytes, std::string source, const PictureLimits& limits) {
  EnsureReady();
  DecodeResult result;
  if (bytes.empty()) {
    result.error = "cannot decode " + source + ": no bytes";
    return result;
  }
  const Format format = FormatOf(bytes);
  if (format == Format::Other) {
    result.error = "cannot decode " + source + ": not a PNG or JPEG picture";
    return result;
  }
  const std::optional<PictureSize> size = ReadSize(bytes);
  if (!size) {
    result.error = "cannot decode " + source + ": its header gives no size";
    return result;
  }
  // Both the sides and the area count: 8192 x 8192 fits the default sides but has 67,108,864
  // pixels, over the 64,000,000 allowed, while 8000 x 8000 just passes.
  if (!limits.Allows(size->width, size->height)) {
    result.error = fmt::format("refused {}: {} x {} pixels is beyond the limit of {} x {} and {} pixels", source,
                               size->width, size->height, limits.maxWidth, limits.maxHeight, limits.maxPixels);
    result.beyondLimits = true;
    return result;
  }
  // SDL_RWFromConstMem takes its length as an int, so a larger input would be cut or turn negative
  // in the cast below.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    result.error = "cannot decode " + source + ": too many bytes";
    return result;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = nullptr;
  if (rw) {
    loaded = format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // These loaders leave the stream open, so it is closed here whether or not they succeeded.
    SDL_RWclose(rw);
  }
  if (!loaded) {
    result.error = "cannot decode " + source + ": " + SDL_GetError();
    return result;
  }
  if (!limits.Allows(loaded->w, loaded->h)) {  // a decoder that read another size than the header
    result.error = fmt::format("refused {}: {} x {} pixels is beyond the limit", source, loaded->w, loaded->h);
    result.beyondLimits = true;
    SDL_FreeSurface(loaded);
    return result;
  }
  // The loaded surface may be in another layout, such as three bytes a pixel or a palette; after
  // conversion each row can be copied as it is.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    result.error = "cannot convert " + source + " to RGBA: " + SDL_GetError();
    return result;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than width * 4, while a Picture has
  // no padding between rows.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                row);
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  // The source is moved only here because the error texts above still need it. The vector was
  // sized from this same width and height, so Make's size check holds.
  result.picture = Picture::Make(w, h, std::move(pixels), std::move(source));
  return result;
}

EncodeResult PictureCodec::EncodePng(const Picture& picture) {
  // The final 1 tells SDL_image to close the SDL_RWops, which runs SinkClose; EncodeJpeg passes
  // the same flag.
  return Encode(picture, "PNG", [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

EncodeResult PictureCodec::EncodeJpeg(const Picture& picture, int quality) {
  // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 150 becomes 100.
  quality = std::clamp(quality, 1, 100);
  return Encode(picture, "JPEG",
                [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, quality); });
}

}  // namespace mirel
