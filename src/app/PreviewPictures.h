#pragma once
// Pictures named by a previewed layout ("sprite" fields): files relative to the layout's folder,
// then to assets/. Names that are absolute or climb with ".." are refused. Each name is decoded
// once; a missing or broken file is logged once and leaves the image without a picture.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/image/Picture.h"

namespace mirel {

class PreviewPictures {
 public:
  PreviewPictures(std::filesystem::path layoutDir, std::filesystem::path assetsDir);
  std::shared_ptr<const Picture> Find(const std::string& name);

 private:
  std::filesystem::path layoutDir_;
  std::filesystem::path assetsDir_;
  std::map<std::string, std::shared_ptr<const Picture>> cache_;
};

}  // namespace mirel
