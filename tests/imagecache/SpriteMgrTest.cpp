/*
 * Checks that a SpriteMgr can be reached through its static instance from construction until
 * destruction, and that Load fills its picture handles from a folder or returns false.
 */
#include "imagecache/SpriteMgr.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(SpriteMgrTest, LoadsTheFourDrawnPicturesAndIsTheInstanceWhileItLives) {
  NamedPictures pictures({MIREL_ASSETS_DIR});
  {
    SpriteMgr mgr;
    EXPECT_EQ(SpriteMgr::instance, &mgr);
    ASSERT_TRUE(mgr.Load(pictures));
    for (const auto& p : {mgr.selectSprite, mgr.againSelectSprite, mgr.collectActive, mgr.newKTVTypeSprite}) {
      ASSERT_TRUE(p);
      EXPECT_GT(p->Width(), 0);
    }
    EXPECT_NE(mgr.selectSprite, mgr.againSelectSprite);
  }
  // The inner block has destroyed mgr by now, so instance must have been cleared.
  EXPECT_EQ(SpriteMgr::instance, nullptr);
}

TEST(SpriteMgrTest, AMissingPictureFolderLoadsNothingAndSaysSo) {
  NamedPictures pictures({"/nonexistent-folder"});
  SpriteMgr mgr;
  EXPECT_FALSE(mgr.Load(pictures));
  EXPECT_FALSE(mgr.selectSprite);
}

}  // namespace
}  // namespace mirel
