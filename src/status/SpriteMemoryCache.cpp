/*
 * Keeps the recency list and the address index in step: each index entry is an iterator into the
 * list, so the list order alone decides what Trim drops.
 */
#include "status/SpriteMemoryCache.h"

namespace mirel {

PicturePtr SpriteMemoryCache::Find(const std::string& url) {
  auto it = index_.find(url);
  if (it == index_.end()) return nullptr;
  // Splicing moves the node without copying it, so the iterator kept in index_ stays valid.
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
  while (bytes_ > budget_ && order_.size() > 1) {
    Entry& last = order_.back();
    bytes_ -= SizeOf(last.picture);
    // The index entry goes first, because last.url dies with the list node.
    index_.erase(last.url);
    order_.pop_back();
  }
}

}  // namespace mirel
