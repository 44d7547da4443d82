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

namespace mirel {
namespace {

TEST(MemberReplayGuardTest, AFloodFromOneClientRefusesOnlyThatClientUntilItsSignaturesExpire) {
  MemberReplayGuard guard(kWindow, 1500, 1000);
  int fresh = 0;
  for (int i = 0; i < 5000; ++i) {
    ReplayVerdict v = guard.Admit("FLOOD" + std::to_string(i), kT0, kT0 + 1, "10.0.0.9");
    if (v == ReplayVerdict::Fresh) ++fresh;
    else EXPECT_EQ(v, ReplayVerdict::TooManyFromClient) << i;
  }
  EXPECT_EQ(fresh, 1000);
  EXPECT_EQ(guard.Admit("OTHER", kT0, kT0 + 2, "10.0.0.10"), ReplayVerdict::Fresh);
  EXPECT_EQ(guard.Admit("FLOOD1", kT0, kT0 + 3, "10.0.0.10"), ReplayVerdict::Replayed);
  // Expired signatures are forgotten without the guard having to fill up first.
  EXPECT_EQ(guard.Admit("LATER", kT0 + kWindow, kT0 + kWindow + 1, "10.0.0.9"), ReplayVerdict::Fresh);
}

}  // namespace
}  // namespace mirel
