/*
 * Checks that a login signature is admitted once within its time window and that floods are
 * limited per address and per identity. Each Admit call gets the signature's timestamp and the
 * current time as arguments, so the tests move the clock by passing other numbers and never wait.
 * Guards built on Data() and on a second connection from OpenAnother() stand for separate
 * processes, which share what they know only through the store.
 */
#include "server/MemberReplayGuard.h"

#include <gtest/gtest.h>

#include "StoreBackends.h"

namespace mirel {
namespace {

constexpr int64_t kWindow = 5 * 60'000;
// A fixed instant, so results do not depend on when the tests run.
constexpr int64_t kT0 = 1'700'000'000'000;

class MemberReplayGuardTest : public StoreBackendTest {};

TEST_P(MemberReplayGuardTest, ASignatureIsAdmittedOnceWhileItsTimestampIsAcceptableOnEveryProcess) {
  MemberReplayGuard guard(Data());
  auto other = OpenAnother();
  MemberReplayGuard elsewhere(*other);  // another server process on the same store
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0), ReplayVerdict::Fresh);
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0 + 1), ReplayVerdict::Replayed);
  EXPECT_EQ(elsewhere.Admit("SIG", kT0, kT0 + 2), ReplayVerdict::Replayed);
  // The window includes its end: at exactly 300,000 ms the signature is still remembered, and one
  // millisecond later the next test finds it forgotten.
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0 + kWindow), ReplayVerdict::Replayed);
  EXPECT_EQ(elsewhere.Admit("OTHER", kT0, kT0 + 1), ReplayVerdict::Fresh);
  // A new guard (a restarted process) still knows both.
  MemberReplayGuard restarted(Data());
  EXPECT_EQ(restarted.Admit("OTHER", kT0, kT0 + 3), ReplayVerdict::Replayed);
}

TEST_P(MemberReplayGuardTest, ASignatureIsForgottenOnceItsTimestampHasLeftTheWindow) {
  MemberReplayGuard guard(Data());
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0), ReplayVerdict::Fresh);
  // By now the timestamp check alone refuses the request; the guard need not remember it.
  EXPECT_EQ(guard.Admit("SIG", kT0, kT0 + kWindow + 1), ReplayVerdict::Fresh);
}

TEST_P(MemberReplayGuardTest, ManyAddressesCannotFillTheGuardAgainstAnHonestLogin) {
  ReplayLimits limits;
  // Each address below sends exactly three, which fills its own share without passing it.
  // Identities run as a * 3 + i, so address 2 uses id6 to id8 and none is used twice.
  limits.perClient = 3;
  MemberReplayGuard guard(Data(), limits);
  // 400 addresses, each with its own identities, up to their own bound: nothing is full.
  for (int a = 0; a < 400; ++a)
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(guard.Admit("S" + std::to_string(a) + "_" + std::to_string(i), kT0, kT0 + 1, "10.1." + std::to_string(a),
                            "id" + std::to_string(a * 3 + i)),
                ReplayVerdict::Fresh);
  EXPECT_EQ(guard.Admit("HONEST", kT0, kT0 + 2, "192.168.7.7", "13800138000"), ReplayVerdict::Fresh);
}

TEST_P(MemberReplayGuardTest, FloodsAreBoundPerAddressAndPerIdentityUntilTheWindowPasses) {
  ReplayLimits limits;
  limits.perClient = 5;
  limits.perIdentity = 4;
  MemberReplayGuard guard(Data(), limits);
  struct Case {
    const char* name;
    std::function<std::pair<std::string, std::string>(int)> sender;  // address and identity of try i
    // How many of the 20 tries get through before the limit in question stops the rest.
    int admitted;
    ReplayVerdict refusal;
  };
  const Case cases[] = {
      {"one address, many identities", [](int i) { return std::pair{std::string("10.0.0.9"), "a" + std::to_string(i)}; },
       5, ReplayVerdict::TooManyFromClient},
      {"many addresses, one identity", [](int i) { return std::pair{"10.2.0." + std::to_string(i), std::string("victim")}; },
       4, ReplayVerdict::TooManyForIdentity},
  };
  // Runs on across both cases, so no signature repeats and a refusal can never be Replayed.
  int serial = 0;
  for (const Case& c : cases) {
    int fresh = 0;
    for (int i = 0; i < 20; ++i) {
      auto [address, identity] = c.sender(i);
      ReplayVerdict v = guard.Admit("F" + std::to_string(serial++), kT0, kT0 + 1, address, identity);
      if (v == ReplayVerdict::Fresh) ++fresh;
      else EXPECT_EQ(v, c.refusal) << c.name << " try " << i;
    }
    EXPECT_EQ(fresh, c.admitted) << c.name;
    // Past the window both are let in again: entries expire by time.
    auto [address, identity] = c.sender(0);
    // The flood was admitted at kT0 + 1 and the clock now stands at kT0 + kWindow + 2, which is
    // 300,001 ms later and just past the window.
    EXPECT_EQ(guard.Admit("LATER" + std::to_string(serial++), kT0 + kWindow, kT0 + kWindow + 2, address, identity),
              ReplayVerdict::Fresh)
        << c.name;
  }
  // Others are not touched by either flood.
  EXPECT_EQ(guard.Admit("OTHER", kT0, kT0 + 3, "10.0.0.10", "someone"), ReplayVerdict::Fresh);
}

// Each thread builds its own guard on its own connection. Address and identity differ between
// them, so the only thing they compete for is the signature.
TEST_P(MemberReplayGuardTest, OfOneSignatureAdmittedOnTwoProcessesAtOnceOneIsFresh) {
  auto other = OpenAnother();
  for (int round = 0; round < 20; ++round) {
    const std::string sig = "RACE" + std::to_string(round);
    ReplayVerdict a{}, b{};
    std::thread first([&] { a = MemberReplayGuard(Data()).Admit(sig, kT0, kT0 + 1, "10.0.0.1", "x"); });
    std::thread second([&] { b = MemberReplayGuard(*other).Admit(sig, kT0, kT0 + 1, "10.0.0.2", "y"); });
    first.join();
    second.join();
    // The comparisons add up as 0 or 1, so the sum is 1 when exactly one thread won. Both results
    // are read only after the joins.
    EXPECT_EQ((a == ReplayVerdict::Fresh) + (b == ReplayVerdict::Fresh), 1) << round;
    EXPECT_EQ((a == ReplayVerdict::Replayed) + (b == ReplayVerdict::Replayed), 1) << round;
  }
}

MIREL_ON_EVERY_STORE(MemberReplayGuardTest);

}  // namespace
}  // namespace mirel
