#pragma once
// The four shared highlight pictures of the focusable controls: the selection frame, the frame of
// a selected item under the pointer, the favourite mark and the KTV type highlight. One instance
// (SpriteMgr::instance), made by the main stage, which loads the pictures by name.
//
// Controls compare an image's picture with these (pointer equality) to know which highlight it
// shows, so every control must take its highlight pictures from here.

#include <memory>
#include <string>

#include "platform/image/NamedPictures.h"

namespace mirel {

class SpriteMgr {
 public:
  static inline SpriteMgr* instance = nullptr;

  // The picture names under the interface's picture folder.
  static inline const std::string kSelectSprite = "ui/selectSprite.png";
  static inline const std::string kAgainSelectSprite = "ui/againSelectSprite.png";
  static inline const std::string kCollectActive = "ui/collectActive.png";
  static inline const std::string kNewKTVTypeSprite = "ui/newKTVTypeSprite.png";

  SpriteMgr();
  ~SpriteMgr();
  SpriteMgr(const SpriteMgr&) = delete;
  SpriteMgr& operator=(const SpriteMgr&) = delete;

  // Loads the four pictures; a missing one is logged (by NamedPictures) and stays empty.
  // Returns true when all four loaded.
  bool Load(NamedPictures& pictures);

  std::shared_ptr<const Picture> selectSprite;
  std::shared_ptr<const Picture> againSelectSprite;
  std::shared_ptr<const Picture> collectActive;
  std::shared_ptr<const Picture> newKTVTypeSprite;
};

}  // namespace mirel
