/*
 * Turns a picture name into a decoded picture by trying two folders in order, and remembers the
 * outcome, so one object never rereads a file that changed on disk.
 */
#include "app/PreviewPictures.h"

#include <fstream>

#include "platform/image/PictureCodec.h"
#include "platform/log/Log.h"

namespace mirel {

PreviewPictures::PreviewPictures(std::filesystem::path layoutDir, std::filesystem::path assetsDir)
    : layoutDir_(std::move(layoutDir)), assetsDir_(std::move(assetsDir)) {}

std::shared_ptr<const Picture> PreviewPictures::Find(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  std::shared_ptr<const Picture> picture;
  std::filesystem::path rel(name);
  bool climbs = false;
  // Whole path parts are compared: "a/../b.png" is refused, "a..b.png" passes.
  for (const auto& part : rel) climbs = climbs || part == "..";
  if (name.empty() || rel.is_absolute() || climbs) {
    Log::Error("preview: picture \"{}\" refused: name a file inside the layout's folder or assets/", name);
  } else {
    bool found = false;
    for (const auto& base : {layoutDir_, assetsDir_}) {
      std::ifstream in(base / rel, std::ios::binary);
      if (!in) continue;
      found = true;
      std::string bytes{std::istreambuf_iterator<char>(in), {}};
      DecodeResult r = PictureCodec::Decode(bytes, (base / rel).string());
      if (!r) Log::Error("preview: {}", r.error);
      picture = r.picture;
      // The first file that opens ends the search, so a broken one beside the layout is not
      // replaced by its namesake in assets/.
      break;
    }
    if (!found) Log::Error("preview: picture \"{}\" is neither next to the layout nor in assets/", name);
  }
  // Refused and missing names are stored as null too, which keeps their error to one log line.
  cache_[name] = picture;
  return picture;
}

}  // namespace mirel
