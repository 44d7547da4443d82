/*
 * Checks that CheckHostPrivateKey returns an empty string for six upper-case letters and, for the
 * other keys tried, a fault text that leaves the key out.
 */
#include "platform/host/HostDefaults.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(HostDefaultsTest, PrivateKeyMustBeSixUpperCaseLettersAndTheFaultNeverRepeatsIt) {
  EXPECT_EQ(CheckHostPrivateKey(kDefaultHostPrivateKey), "");
  EXPECT_EQ(CheckHostPrivateKey("ABCDEF"), "");
  for (const char* bad : {"", "ABCDE", "ABCDEFG", "abcdef", "ABC1EF", "ABC EF", "ÄBCDE"}) {
    const std::string fault = CheckHostPrivateKey(bad);
    EXPECT_NE(fault, "") << bad;
    // find("") returns 0 on any string, so the empty key has to skip this check.
    if (*bad) {
      EXPECT_EQ(fault.find(bad), std::string::npos) << bad;
    }
  }
}

}  // namespace
}  // namespace mirel
