#include "controls/PosterRequest.h"

#include "imagecache/SpriteCacheManager.h"

namespace mirel {

void PosterRequest::Ask(Behaviour& owner, Image* icon, const std::string& url) {
  // Counted before the early return, so a null icon or an empty url also outdates the request
  // still under way.
  uint64_t asked = ++*current_;
  if (!icon || url.empty() || !SpriteCacheManager::Instance) return;
  std::weak_ptr<uint64_t> current = current_;
  Weak<Image> target(icon);
  SpriteCacheManager::Instance->GetSpriteFormUrl(
      url,
      [current, asked, target](PicturePtr picture) {
        auto now = current.lock();
        Image* shown = target.Get();
        if (!now || *now != asked || !shown || !picture) return;
        shown->SetSprite(picture, picture->Source());
      },
      owner.Owner());
}

}  // namespace mirel
