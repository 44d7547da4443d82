#include "server/MemberReplayGuard.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

constexpr int64_t kWindow = 5 * 60'000;
constexpr int64_t kT0 = 1'700'000'000'000;

TEST(MemberReplayGuardTest, ASignatureIsAdmittedOnceWhileItsTimestampIsAcceptable) {
  MemberReplayGuard guard(kWindow);
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0), ReplayVerdict::Fresh);
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0 + 1), ReplayVerdict::Replayed);
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0 + kWindow), ReplayVerdict::Replayed);
  EXPECT_EQ(guard.Admit("OTHER", kT0, kT0 + 1), ReplayVerdict::Fresh);
}

TEST(MemberReplayGuardTest, ASignatureIsForgottenOnceItsTimestampHasLeftTheWindow) {
  MemberReplayGuard guard(kWindow);
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0), ReplayVerdict::Fresh);
  // By now the timestamp check alone refuses the request; the guard need not remember it.
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0 + kWindow + 1), ReplayVerdict::Fresh);
}

TEST(MemberReplayGuardTest, AFullGuardRefusesRatherThanForgettingLiveSignatures) {
  MemberReplayGuard guard(kWindow, 2);
  EXPECT_EQ(guard.Admit("A", kT0, kT0), ReplayVerdict::Fresh);
  EXPECT_EQ(guard.Admit("B", kT0, kT0), ReplayVerdict::Fresh);
  EXPECT_EQ(guard.Admit("C", kT0, kT0 + 1), ReplayVerdict::Full);
  EXPECT_EQ(guard.Admit("A", kT0, kT0 + 1), ReplayVerdict::Replayed);
  // Once A and B have expired there is room again.
  EXPECT_EQ(guard.Admit("C", kT0 + kWindow, kT0 + kWindow + 1), ReplayVerdict::Fresh);
}

}  // namespace
}  // namespace mirel
