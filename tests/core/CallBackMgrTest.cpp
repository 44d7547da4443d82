/*
 * Checks both paths of Invoke: an empty slot returns false and logs the name passed in, while a
 * set slot receives the arguments and returns true.
 */
#include "core/CallBackMgr.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(CallBackMgr, AnEmptySlotIsLoggedAndASetSlotIsCalled) {
  CallBackMgr::ClearAll();
  LogCapture log;
  EXPECT_FALSE(CallBackMgr::Invoke(CallBackMgr::OnAssetTypeClick, "OnAssetTypeClick", AssetType::KTV,
                                   std::string("12")));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnAssetTypeClick"));

  std::string seen;
  CallBackMgr::OnAssetTypeClick = [&](AssetType type, const std::string& id) {
    seen = AssetTypeName(type) + ":" + id;
  };
  EXPECT_TRUE(CallBackMgr::Invoke(CallBackMgr::OnAssetTypeClick, "OnAssetTypeClick", AssetType::KTV,
                                  std::string("12")));
  EXPECT_EQ(seen, "KTV:12");
  // The slot is static and its lambda refers to the local seen, so it has to be emptied before the
  // test ends.
  CallBackMgr::ClearAll();
  EXPECT_FALSE(CallBackMgr::OnAssetTypeClick);
}

}  // namespace
}  // namespace mirel
