#pragma once
// The routing of karaoke: the karaoke area (its home page, kPageKtvList), its categories (the
// zones and recommendations of the karaoke home, asked for with no target id) and one song (its
// detail, then the stack's OnKtvIconClick: the karaoke player, with the host's playable address
// first unless the song plays as it is).

#include "shell/ListAreaRoute.h"

namespace mirel {

class KtvRoute : public ListAreaRoute {
 public:
  explicit KtvRoute(UIManager& manager);
  void OpenContent(const std::shared_ptr<BaseAsset>& asset) override;
};

}  // namespace mirel
