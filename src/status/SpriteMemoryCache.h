#pragma once
// The image cache's pictures in memory, by address, with a budget of pixel bytes: a lookup marks
// the picture as recently used, and a store drops the least recently used pictures until the
// total fits the budget again. The picture just stored always stays, even when it alone is over
// the budget. A dropped picture lives on for as long as an image on screen still shows it.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/image/Picture.h"

namespace mirel {

class SpriteMemoryCache {
 public:
  explicit SpriteMemoryCache(size_t budgetBytes) : budget_(budgetBytes) {}

  // The picture of `url`, marked as the most recently used; null when it is not held.
  PicturePtr Find(const std::string& url);
  bool Contains(const std::string& url) const { return index_.count(url) != 0; }
  // Stores (or replaces) the picture of `url` as the most recently used, then trims.
  void Store(const std::string& url, PicturePtr picture);

  size_t Count() const { return index_.size(); }
  size_t BytesHeld() const { return bytes_; }
  size_t Budget() const { return budget_; }

 private:
  struct Entry {
    std::string url;
    PicturePtr picture;
  };
  static size_t SizeOf(const PicturePtr& picture) { return picture ? picture->BytesHeld() : 0; }
  void Trim();

  size_t budget_;
  size_t bytes_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace mirel
