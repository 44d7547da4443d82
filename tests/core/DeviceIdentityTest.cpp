/*
 * Checks that a device identifier is made once, kept in the preferences and found again by the
 * next run, and that stored text which is no identifier is replaced.
 */
#include "core/DeviceIdentity.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "platform/prefs/PreferenceStore.h"

namespace mirel {
namespace {

TEST(DeviceIdentity, IsDrawnOnceAndKeptAcrossRuns_AStoredTextThatIsNoIdentifierIsReplaced) {
  TempFolder folder;
  const auto path = folder.Path() / "prefs.db";
  std::string first;
  {
    // The inner scope closes the store before the same file is opened again, which imitates a
    // restart.
    auto prefs = std::move(PreferenceStore::Open(path).store);
    first = DeviceIdentity::Get(*prefs);
    EXPECT_TRUE(DeviceIdentity::IsIdentifier(first)) << first;
    EXPECT_EQ(DeviceIdentity::Get(*prefs), first);
  }
  auto prefs = std::move(PreferenceStore::Open(path).store);
  EXPECT_EQ(DeviceIdentity::Get(*prefs), first) << "the next run keeps it";
  // The last two texts are both 32 characters long, so length alone cannot reject them: one holds
  // path characters, the other upper-case letters.
  for (const char* bad : {"", "short", "../../etc/passwd0000000000000000", "0123456789ABCDEF0123456789abcdef"}) {
    ASSERT_TRUE(prefs->SetString(DeviceIdentity::kKey, bad));
    const std::string drawn = DeviceIdentity::Get(*prefs);
    EXPECT_TRUE(DeviceIdentity::IsIdentifier(drawn)) << bad;
    EXPECT_NE(drawn, bad);
  }
}

}  // namespace
}  // namespace mirel
