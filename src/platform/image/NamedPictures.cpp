/*
 * Turns a picture name into a decoded picture and remembers the outcome. Find answers from cache_
 * first; otherwise it vets the name, opens it under the folders in turn and decodes the first file
 * that opens. There is no lock around cache_, so calls must not overlap between threads.
 */
#include "platform/image/NamedPictures.h"

#include <fstream>

#include "platform/image/PictureCodec.h"
#include "platform/log/Log.h"

namespace mirel {

NamedPictures::NamedPictures(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

std::shared_ptr<const Picture> NamedPictures::Find(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  std::shared_ptr<const Picture> picture;
  std::filesystem::path rel(name);
  bool climbs = false;
  // Compares whole path parts, so "ui/../x.png" is refused while "a..b.png" passes.
  for (const auto& part : rel) climbs = climbs || part == "..";
  if (name.empty() || rel.is_absolute() || climbs) {
    Log::Error("pictures: \"{}\" refused: name a file inside the picture folders", name);
  } else {
    bool found = false;
    for (const auto& base : folders_) {
      std::ifstream in(base / rel, std::ios::binary);
      if (!in) continue;
      found = true;
      std::string bytes{std::istreambuf_iterator<char>(in), {}};
      DecodeResult r = PictureCodec::Decode(bytes, (base / rel).string());
      if (!r) Log::Error("pictures: {}", r.error);
      picture = r.picture;
      // The first file that opens decides: if it fails to decode, later folders are not tried.
      break;
    }
    if (!found) Log::Error("pictures: \"{}\" is in none of the picture folders", name);
  }
  // Null is stored as well, so a failed name is not looked up on disk again.
  cache_[name] = picture;
  return picture;
}

}  // namespace mirel
