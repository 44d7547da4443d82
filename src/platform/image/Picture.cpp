/*
 * Creates pictures, keeps process-wide totals of them and stores the textures that renderers made
 * from them. Make, Filled and Live all go through the constructor, which takes a serial and adds
 * to the totals that the destructor reduces again. The texture methods are const because pictures
 * are shared as const, so the slots are mutable and guarded by their own mutex.
 */
#include "platform/image/Picture.h"

#include <algorithm>
#include <atomic>

#include "platform/log/Log.h"

namespace mirel {

namespace {
// Atomic, since pictures may be made and destroyed on different threads at once.
std::atomic<size_t> gTotalBytes{0};
std::atomic<size_t> gLiveCount{0};
std::atomic<uint64_t> gNextSerial{0};

// Negative sizes are refused before the casts, which would turn them into huge values. A 64 x 32
// picture needs 64 * 32 * 4 = 8192 bytes.
bool SizeMatches(int width, int height, size_t bytes) {
  if (width < 0 || height < 0) return false;
  return static_cast<size_t>(width) * static_cast<size_t>(height) * 4 == bytes;
}
}  // namespace

std::shared_ptr<Picture> Picture::Make(int width, int height, std::vector<uint8_t> rgba,
                                       std::string source) {
  // The constructor would also fall back to an empty picture, but silently; checking here gets the
  // mistake logged while the source and byte count are still at hand.
  if (!SizeMatches(width, height, rgba.size())) {
    Log::Error("picture {}: {} bytes do not make {} x {} RGBA pixels", source, rgba.size(), width,
               height);
    return std::make_shared<Picture>(0, 0, std::vector<uint8_t>{}, std::move(source));
  }
  return std::make_shared<Picture>(width, height, std::move(rgba), std::move(source));
}

std::shared_ptr<Picture> Picture::Filled(int width, int height, uint32_t rgba, std::string source) {
  // A negative size becomes 0 and gives an empty picture; unclamped, it would ask the vector for
  // an enormous length.
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  // Shifting puts red first in memory on any byte order: 0x11223344 becomes 11 22 33 44, which
  // PixelAt joins back into the same number.
  const uint8_t bytes[4] = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                            static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
  for (size_t i = 0; i < pixels.size(); i += 4) std::copy(bytes, bytes + 4, pixels.begin() + i);
  return std::make_shared<Picture>(width, height, std::move(pixels), std::move(source));
}

std::shared_ptr<Picture> Picture::Live(int width, int height, std::shared_ptr<LivePixels> producer,
                                       std::string source) {
  // Built as 0 x 0 because the constructor rejects a size without matching pixels; the size is set
  // afterwards. A null producer also leaves the picture empty.
  auto picture = std::make_shared<Picture>(0, 0, std::vector<uint8_t>{}, std::move(source));
  if (width > 0 && height > 0 && producer) {
    picture->width_ = width;
    picture->height_ = height;
    picture->producer_ = std::move(producer);
  }
  return picture;
}

// The serial is incremented before use, so the first picture gets 1 and 0 is never handed out.
Picture::Picture(int width, int height, std::vector<uint8_t> rgba, std::string source)
    : source_(std::move(source)), serial_(++gNextSerial) {
  if (SizeMatches(width, height, rgba.size())) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
  }
  // Counts pixels_, not the moved-from argument. Its size must not change later, or the destructor
  // would subtract a different amount.
  gTotalBytes += pixels_.size();
  ++gLiveCount;
}

Picture::~Picture() {
  gTotalBytes -= pixels_.size();
  --gLiveCount;
}

uint32_t Picture::PixelAt(int x, int y) const {
  // A live picture has a size but no pixels, so the bounds alone would not prevent a read from an
  // empty vector.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
  // In a picture 64 wide, (3, 2) starts at byte (2 * 64 + 3) * 4 = 524.
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

size_t Picture::TotalBytesHeld() { return gTotalBytes.load(); }
size_t Picture::LiveCount() { return gLiveCount.load(); }

std::shared_ptr<void> Picture::FindTexture(uint64_t rendererId) const {
  std::lock_guard lock(slotsMutex_);
  std::erase_if(slots_, [](const TextureSlot& s) { return s.owner.expired(); });
  for (const auto& slot : slots_)
    if (slot.rendererId == rendererId) return slot.texture;
  return nullptr;
}

void Picture::StoreTexture(uint64_t rendererId, std::weak_ptr<const void> owner,
                           std::shared_ptr<void> texture) const {
  std::lock_guard lock(slotsMutex_);
  // Removing this renderer's earlier slot keeps at most one slot per renderer; slots of renderers
  // that are gone leave with it.
  std::erase_if(slots_, [&](const TextureSlot& s) {
    return s.owner.expired() || s.rendererId == rendererId;
  });
  slots_.push_back({rendererId, std::move(owner), std::move(texture)});
}

// Empties the slots in one swap, so a later FindTexture returns null until a renderer stores
// again. Slots of vanished renderers are dropped too but left out of the returned count.
size_t Picture::ReleaseTextures() const {
  std::vector<TextureSlot> gone;
  {
    std::lock_guard lock(slotsMutex_);
    gone.swap(slots_);
  }
  // The textures are freed here, outside the lock.
  return static_cast<size_t>(std::count_if(gone.begin(), gone.end(),
                                           [](const TextureSlot& s) { return !s.owner.expired(); }));
}

// Skips stale slots without removing them; FindTexture and StoreTexture do the removing.
size_t Picture::TextureCount() const {
  std::lock_guard lock(slotsMutex_);
  return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(),
                                           [](const TextureSlot& s) { return !s.owner.expired(); }));
}

}  // namespace mirel
