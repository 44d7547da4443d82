#include "imagecache/SpriteMemoryCache.h"

namespace mirel {

PicturePtr SpriteMemoryCache::Find(const std::string& url) {
  auto it = index_.find(url);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  return it->second->picture;
}

void SpriteMemoryCache::Store(const std::string& url, PicturePtr picture) {
  auto it = index_.find(url);
  if (it != index_.end()) {
    bytes_ -= SizeOf(it->second->picture);
    it->second->picture = std::move(picture);
    bytes_ += SizeOf(it->second->picture);
    order_.splice(order_.begin(), order_, it->second);
  } else {
    bytes_ += SizeOf(picture);
    order_.push_front(Entry{url, std::move(picture)});
    index_.emplace(url, order_.begin());
  }
  Trim();
}

void SpriteMemoryCache::Trim() {
  // Bytes of the pictures in use come first: they stay whatever happens. Idle pictures then fill
  // what is left of both budgets, most recently used first; once one does not fit, it and every
  // older idle picture go.
  size_t inUse = 0;
  for (const Entry& e : order_)
    if (e.picture && e.picture.use_count() > 1) inUse += SizeOf(e.picture);
  size_t idle = 0;
  size_t total = inUse;
  bool full = false;
  for (auto it = order_.begin(); it != order_.end();) {
    const size_t size = SizeOf(it->picture);
    if (it->picture && it->picture.use_count() > 1) {
      ++it;
      continue;
    }
    const bool newest = it == order_.begin();
    if (!newest && (full || idle + size > ahead_ || total + size > budget_)) {
      full = true;
      bytes_ -= size;
      freed_ += size;
      index_.erase(it->url);
      it = order_.erase(it);  // its textures go with it
      continue;
    }
    if (it->picture && it->picture->ReleaseTextures() > 0) freed_ += size;
    idle += size;
    total += size;
    ++it;
  }
  idle_ = idle;
}

}  // namespace mirel
