#pragma once
// The poster of a reused list item, asked of the image cache. Each Ask replaces the one before:
// a picture that arrives for an earlier record is dropped, so a tile refilled with the next record
// never shows the previous record's poster, whichever answer comes last. A poster that does not
// arrive leaves the image as it was (the placeholder). Without an image cache nothing is asked.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Image.h"

namespace mirel {

class PosterRequest {
 public:
  // Asks for the picture of `url` for `icon`, on behalf of `owner` (a destroyed owner is not called
  // back; a hidden one is). An empty address only cancels the earlier request.
  void Ask(Behaviour& owner, Image* icon, const std::string& url);

 private:
  std::shared_ptr<uint64_t> current_ = std::make_shared<uint64_t>(0);
};

}  // namespace mirel
