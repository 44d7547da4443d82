/*
 * Ties each highlight kind to a picture and a name held by SpriteMgr, and tests or swaps an
 * image's sprite against them. Both Shows and Show go through Find, which asks the manager afresh
 * on each call, so nothing is cached here.
 */
#include "controls/HighlightSprites.h"

#include "platform/scene/Image.h"
#include "imagecache/SpriteMgr.h"

namespace mirel {

namespace {
const std::string& NameOf(HighlightSprite kind) {
  switch (kind) {
    case HighlightSprite::Select: return SpriteMgr::kSelectSprite;
    case HighlightSprite::AgainSelect: return SpriteMgr::kAgainSelectSprite;
    case HighlightSprite::CollectActive: return SpriteMgr::kCollectActive;
    case HighlightSprite::NewKTVType: break;
  }
  return SpriteMgr::kNewKTVTypeSprite;
}
}  // namespace

PicturePtr HighlightSprites::Find(HighlightSprite kind) {
  const SpriteMgr* mgr = SpriteMgr::instance;
  if (!mgr) return nullptr;
  switch (kind) {
    case HighlightSprite::Select: return mgr->selectSprite;
    case HighlightSprite::AgainSelect: return mgr->againSelectSprite;
    case HighlightSprite::CollectActive: return mgr->collectActive;
    // NewKTVType leaves the switch for the return below it, as in NameOf; a new kind needs a case
    // in both, or it silently gets the KTV picture.
    case HighlightSprite::NewKTVType: break;
  }
  return mgr->newKTVTypeSprite;
}

bool HighlightSprites::Shows(const Image* image, HighlightSprite kind) {
  if (!image || !image->sprite) return false;
  PicturePtr picture = Find(kind);
  return picture && image->sprite == picture;
}

void HighlightSprites::Show(Image* image, HighlightSprite kind) {
  PicturePtr picture = Find(kind);
  if (!image || !picture) return;
  image->SetSprite(std::move(picture), NameOf(kind));
}

}  // namespace mirel
