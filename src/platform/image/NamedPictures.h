#pragma once
// Pictures named by layouts ("sprite" fields): files relative to a list of folders, tried in
// order (a previewed layout's own folder, then assets/). Names that are absolute or climb with
// ".." are refused. Each name is decoded once; a missing or broken file is logged once and
// leaves the image without a picture.
//
// The interface's own pictures (frames, masks, icons, the cursor, the placeholder poster) lie
// under assets/ui/ and are named "ui/<name>.png"; tools/make-ui-art.py draws them.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Picture.h"

namespace mirel {

class NamedPictures {
 public:
  explicit NamedPictures(std::vector<std::filesystem::path> folders);
  std::shared_ptr<const Picture> Find(const std::string& name);

 private:
  std::vector<std::filesystem::path> folders_;
  std::map<std::string, std::shared_ptr<const Picture>> cache_;
};

}  // namespace mirel
