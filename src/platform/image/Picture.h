#pragma once
// A decoded picture: straight (not premultiplied) RGBA8 pixels, rows top to bottom, and the name
// of where it came from (a file name or an address, for logs). A live picture (Picture::Live)
// holds no pixels: its producer (the video player) draws each new frame straight into the
// renderer's texture at the size the picture is shown (LivePixels); its size gives the aspect.
//
// Pictures are immutable once made and shared by `std::shared_ptr<const Picture>`: the scene's
// images point at them, the image cache keeps them. A renderer uploads a picture to a texture the
// first time it draws it and keeps that texture in the picture's slot for that renderer, so each
// picture is uploaded once per renderer; a renderer that is recreated uploads again.
//
//   auto picture = Picture::Make(64, 32, std::move(pixels), "poster.png");
//   Log::Info("{} bytes in pictures", Picture::TotalBytesHeld());

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mirel {

// The producer of a live picture: draws its newest frame into memory the renderer hands it.
class LivePixels {
 public:
  // The byte order of each 4-byte pixel in memory: blue, green, red, then a byte the producer
  // sets to 255 (SDL's ARGB8888 on a little-endian machine), or red, green, blue, 255.
  enum class Order { Bgra, Rgba };
  virtual ~LivePixels() = default;
  // Grows with every new frame (and when the frame goes): what the renderer drew stays valid
  // while it is unchanged.
  virtual uint64_t FrameSerial() const = 0;
  // Draws the newest frame scaled to `width` x `height` into `pixels` (`pitch` bytes a row),
  // every pixel opaque. False (the memory untouched) when there is no frame to draw.
  virtual bool DrawInto(uint8_t* pixels, size_t pitch, int width, int height, Order order) = 0;
};

class Picture {
 public:
  // `rgba` holds width * height * 4 bytes; a mismatch (or a negative size) gives an empty picture
  // of 0 x 0 and logs the mistake.
  static std::shared_ptr<Picture> Make(int width, int height, std::vector<uint8_t> rgba,
                                       std::string source);
  // A picture of one colour, for placeholders and tests.
  static std::shared_ptr<Picture> Filled(int width, int height, uint32_t rgba, std::string source);
  // A live picture of `width` x `height` (its aspect; the renderer draws it at the size it is
  // shown) whose pixels `producer` draws. A size that is not positive gives an empty picture.
  static std::shared_ptr<Picture> Live(int width, int height, std::shared_ptr<LivePixels> producer,
                                       std::string source);

  Picture(int width, int height, std::vector<uint8_t> rgba, std::string source);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  const std::string& Source() const { return source_; }
  // Unique per picture ever made in the process (an address may be reused, a serial never is):
  // what the scene compares to know that an image shows a new picture.
  uint64_t Serial() const { return serial_; }
  // What the picture shows now: its serial, and for a live picture also its producer's frame.
  uint64_t ContentSerial() const {
    if (!producer_) return serial_;
    uint64_t h = serial_ * 0x9e3779b97f4a7c15ULL;
    h ^= producer_->FrameSerial() + 0x7f4a7c159e3779b9ULL + (h << 6) + (h >> 2);
    return h;
  }
  // The producer of a live picture; null for a decoded one (which has Pixels()).
  LivePixels* Producer() const { return producer_.get(); }
  const std::shared_ptr<LivePixels>& ProducerPtr() const { return producer_; }
  // Row-major RGBA8, 4 * Width() bytes per row, first row at the top (none for a live picture).
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The pixel at (x, y) from the top-left as 0xRRGGBBAA; 0 outside the picture (and for a live
  // picture, whose pixels live in textures).
  uint32_t PixelAt(int x, int y) const;

  // Memory this picture holds for its pixels.
  size_t BytesHeld() const { return pixels_.size(); }
  // Memory held by every picture alive in the process.
  static size_t TotalBytesHeld();
  static size_t LiveCount();

  // ---- the renderers' texture slots -----------------------------------------------------------
  // A texture uploaded by one renderer. `owner` is that renderer's life token: once the renderer
  // is gone the slot is stale and is dropped on the next lookup. `texture` releases the texture
  // when the slot goes (its deleter must check that the renderer still lives).
  struct TextureSlot {
    uint64_t rendererId = 0;
    std::weak_ptr<const void> owner;
    std::shared_ptr<void> texture;
  };
  // The texture this renderer uploaded before, or null.
  std::shared_ptr<void> FindTexture(uint64_t rendererId) const;
  void StoreTexture(uint64_t rendererId, std::weak_ptr<const void> owner,
                    std::shared_ptr<void> texture) const;
  // Number of renderers holding a live texture of this picture.
  size_t TextureCount() const;
  // Gives up every renderer's texture of this picture (a renderer that draws it again uploads it
  // again). For pictures kept in memory that nothing on screen shows any more. Call it on the
  // thread that draws, since the textures are freed here.
  // Returns how many textures went.
  size_t ReleaseTextures() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::string source_;
  uint64_t serial_ = 0;
  std::shared_ptr<LivePixels> producer_;
  mutable std::mutex slotsMutex_;
  mutable std::vector<TextureSlot> slots_;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace mirel
