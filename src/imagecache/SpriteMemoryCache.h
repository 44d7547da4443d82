#pragma once
// The image cache's pictures in memory, by address, least recently used last.
//
// Two kinds of picture are held. A picture *in use* is also held by something else, an image of
// a page on the panel stack (shown or hidden): it stays in memory whatever the cache does, so the
// cache always keeps it too and it costs nothing extra. A picture *idle* is held by the cache
// alone (its page was destroyed): it is kept only to show the next page quickly, so idle pictures
// are kept, most recently used first, up to `aheadBytes` (about a page of the displays), and
// they give up their renderers' textures, which a page shows again only once it draws them. The
// whole, in use and idle, stays within `budgetBytes` ([image_cache] memory_mb) as long as idle
// pictures can be dropped; pictures in use are never dropped, since that would free nothing.
//
// The picture just stored always stays, even when it alone is over the budget. Sweep applies the
// rule again (the image cache calls it every frame, since pictures fall idle when pages go).

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/image/Picture.h"

namespace mirel {

class SpriteMemoryCache {
 public:
  // `aheadBytes` defaults to the whole budget.
  explicit SpriteMemoryCache(size_t budgetBytes) : SpriteMemoryCache(budgetBytes, budgetBytes) {}
  SpriteMemoryCache(size_t budgetBytes, size_t aheadBytes) : budget_(budgetBytes), ahead_(aheadBytes) {}

  // The picture of `url`, marked as the most recently used; null when it is not held.
  PicturePtr Find(const std::string& url);
  bool Contains(const std::string& url) const { return index_.count(url) != 0; }
  // Stores (or replaces) the picture of `url` as the most recently used, then trims.
  void Store(const std::string& url, PicturePtr picture);
  // Drops the textures of pictures that fell idle and trims idle pictures to the budgets.
  void Sweep() { Trim(); }
  // Pixel bytes given up (pictures dropped, and the textures of pictures that fell idle, counted
  // at the picture's size) since the last call; for the owner to hand memory back to the system.
  size_t TakeFreedBytes() { return std::exchange(freed_, 0); }

  size_t Count() const { return index_.size(); }
  size_t BytesHeld() const { return bytes_; }
  // Pixel bytes of the pictures held by the cache alone, as of the last store or sweep.
  size_t IdleBytes() const { return idle_; }
  size_t Budget() const { return budget_; }
  size_t AheadBudget() const { return ahead_; }

 private:
  struct Entry {
    std::string url;
    PicturePtr picture;
  };
  static size_t SizeOf(const PicturePtr& picture) { return picture ? picture->BytesHeld() : 0; }
  void Trim();

  size_t budget_;
  size_t ahead_;
  size_t bytes_ = 0;
  size_t idle_ = 0;
  size_t freed_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace mirel
