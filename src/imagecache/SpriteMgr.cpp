/*
 * Fetches the shared highlight pictures by name; all four lookups run before the results are
 * combined, so a missing picture does not stop the later ones.
 */
#include "imagecache/SpriteMgr.h"

namespace mirel {

SpriteMgr::SpriteMgr() { instance = this; }

SpriteMgr::~SpriteMgr() {
  if (instance == this) instance = nullptr;
}

bool SpriteMgr::Load(NamedPictures& pictures) {
  selectSprite = pictures.Find(kSelectSprite);
  againSelectSprite = pictures.Find(kAgainSelectSprite);
  collectActive = pictures.Find(kCollectActive);
  newKTVTypeSprite = pictures.Find(kNewKTVTypeSprite);
  return selectSprite && againSelectSprite && collectActive && newKTVTypeSprite;
}

}  // namespace mirel
