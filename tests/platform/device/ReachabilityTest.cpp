/*
 * Checks how Reachability turns route tables and the state of network interfaces into one answer:
 * not reachable, local network or carrier data. NetworkFixture writes those inputs as files in a
 * temporary folder and hands over their paths in its sources; the table-driven test then probes
 * one combination after another. The later tests cover missing files, the cached answer under a
 * clock that the test moves by hand, and the real files of the machine. Routes and interfaces must
 * be written before the probe, which sees only what the files hold at that moment.
 */
#include "platform/device/Reachability.h"

#include <gtest/gtest.h>

#include <map>

#include "support/TempFolder.h"
#include "platform/files/Files.h"

namespace mirel {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* kV4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Builds one row in the eleven tab-separated columns of the header. The gateway is fixed and the
// counters and metric are 0, so no row can be preferred by its metric. A default route is one
// whose destination and mask are both 00000000.
std::string V4Route(const std::string& iface, const char* dest, const char* flags, const char* mask) {
  return iface + "\t" + dest + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n";
}
// Thirty-two hex digits, the length of an IPv6 address in this table; with prefix length 00 it is
// the default destination.
const std::string kV6Zero(32, '0');
// The flags and the interface name come last here, unlike in the IPv4 table, and the fields are
// parted by spaces.
std::string V6Route(const std::string& dest, const char* plen, const char* flags, const std::string& iface) {
  return dest + " " + plen + " " + kV6Zero + " 00 " + kV6Zero + " 00000400 00000002 00000000 " + flags +
         "     " + iface + "\n";
}

// A machine's network state in fixture files: the two route tables and /sys/class/net.
class NetworkFixture {
 public:
  // Creates only the interfaces folder; the route files do not exist until Routes writes them.
  NetworkFixture() {
    sources.ipv4Routes = dir.Path() / "route";
    sources.ipv6Routes = dir.Path() / "ipv6_route";
    sources.interfaces = dir.Path() / "net";
    Files::CreateDirectories(sources.interfaces);
  }
  void Routes(const std::string& v4, const std::string& v6) {
    Files::WriteFileAtomic(sources.ipv4Routes, v4);
    Files::WriteFileAtomic(sources.ipv6Routes, v6);
  }
  // A second call for the same name overwrites its files, which the cache test uses to take a link
  // down and bring it up again.
  void Interface(const std::string& name, const std::string& operstate, const std::string& flags = "0x1003") {
    Files::CreateDirectories(sources.interfaces / name);
    Files::WriteFileAtomic(sources.interfaces / name / "operstate", operstate + "\n");
    Files::WriteFileAtomic(sources.interfaces / name / "flags", flags + "\n");
  }
  TempFolder dir;
  ReachabilitySources sources;
};

// One network state and the answer expected from it; interface is empty where the expected answer
// is not reachable.
struct ReachCase {
  const char* what;
  std::string v4;
  std::string v6;
  std::map<std::string, std::pair<std::string, std::string>> interfaces;  // operstate, flags
  NetworkReachability expected;
  std::string interface;
};

TEST(Reachability, ReadsTheDefaultRouteAndTheStateOfItsInterface) {
  const std::string v6Empty;
  // The lowest flag bit of a route says that it is up: 0003 has it, 0002 does not. For a tunnel in
  // the unknown state the interface flags decide: 0x10d1 has the running bit 0x40 and counts,
  // 0x1091 lacks it and does not. In the modem and wifi case the modem's row comes first, so
  // simply taking the first usable route would fail.
  const ReachCase cases[] = {
      {"ethernet default route, link up", std::string(kV4Header) + V4Route("eth0", "00000000", "0003", "00000000"),
       v6Empty, {{"eth0", {"up", "0x1003"}}}, NetworkReachability::ReachableViaLocalAreaNetwork, "eth0"},
      {"default route over a link that is down",
       std::string(kV4Header) + V4Route("eth0", "00000000", "0003", "00000000"), v6Empty,
       {{"eth0", {"down", "0x1002"}}}, NetworkReachability::NotReachable, ""},
      {"only the local subnet, no default route",
       std::string(kV4Header) + V4Route("eth0", "000200C0", "0001", "00FFFFFF"), v6Empty,
       {{"eth0", {"up", "0x1003"}}}, NetworkReachability::NotReachable, ""},
      {"a default route that is not up", std::string(kV4Header) + V4Route("eth0", "00000000", "0002", "00000000"),
       v6Empty, {{"eth0", {"up", "0x1003"}}}, NetworkReachability::NotReachable, ""},
      {"IPv6 only, wifi up", kV4Header, V6Route(kV6Zero, "00", "00000003", "wlan0"),
       {{"wlan0", {"up", "0x1003"}}}, NetworkReachability::ReachableViaLocalAreaNetwork, "wlan0"},
      {"IPv6 rejecting default on loopback", kV4Header, V6Route(kV6Zero, "00", "00200200", "lo"),
       {{"lo", {"unknown", "0x9"}}}, NetworkReachability::NotReachable, ""},
      {"mobile modem only", std::string(kV4Header) + V4Route("wwan0", "00000000", "0003", "00000000"), v6Empty,
       {{"wwan0", {"up", "0x1003"}}}, NetworkReachability::ReachableViaCarrierDataNetwork, "wwan0"},
      {"modem and wifi: wifi wins",
       std::string(kV4Header) + V4Route("wwan0", "00000000", "0003", "00000000") +
           V4Route("wlan0", "00000000", "0003", "00000000"),
       v6Empty, {{"wwan0", {"up", "0x1003"}}, {"wlan0", {"up", "0x1003"}}},
       NetworkReachability::ReachableViaLocalAreaNetwork, "wlan0"},
      {"tunnel in unknown state, up and running",
       std::string(kV4Header) + V4Route("tun0", "00000000", "0003", "00000000"), v6Empty,
       {{"tun0", {"unknown", "0x10d1"}}}, NetworkReachability::ReachableViaLocalAreaNetwork, "tun0"},
      {"tunnel in unknown state, not running",
       std::string(kV4Header) + V4Route("tun0", "00000000", "0003", "00000000"), v6Empty,
       {{"tun0", {"unknown", "0x1091"}}}, NetworkReachability::NotReachable, ""},
      {"an interface named to escape its folder",
       std::string(kV4Header) + V4Route("../escape", "00000000", "0003", "00000000"), v6Empty,
       {{"escape", {"up", "0x1003"}}}, NetworkReachability::NotReachable, ""},
      {"malformed lines", std::string(kV4Header) + "eth0 zz 00 0003\n\n\t\neth0 00000000\n", "garbage\n",
       {{"eth0", {"up", "0x1003"}}}, NetworkReachability::NotReachable, ""},
  };
  for (const auto& c : cases) {
    // A new fixture per case keeps the interfaces of one case from being found by the next.
    NetworkFixture net;
    net.Routes(c.v4, c.v6);
    for (const auto& [name, state] : c.interfaces) net.Interface(name, state.first, state.second);
    // "escape" sits beside the interfaces folder, where a ".." name would find it.
    if (c.interfaces.contains("escape")) {
      // Joined to the interfaces folder, "../escape" leads here. With an operstate of up in place,
      // a probe that followed the name would find a link, so the expected refusal cannot be the
      // mere result of a missing file.
      Files::CreateDirectories(net.dir.Path() / "escape");
      Files::WriteFileAtomic(net.dir.Path() / "escape" / "operstate", "up\n");
    }
    Reachability reach(net.sources);
    EXPECT_EQ(reach.Probe(), c.expected) << c.what;
    // Read after Probe, because it names the interface that the probe settled on.
    EXPECT_EQ(reach.Interface(), c.interface) << c.what;
  }
}

TEST(Reachability, MissingRouteTablesMeanNotReachable) {
  TempFolder dir;
  // Nothing is created at these three paths, so the answer has to come from failed reads alone.
  Reachability reach({dir.Path() / "none", dir.Path() / "none6", dir.Path() / "net"});
  EXPECT_EQ(reach.Status(), NetworkReachability::NotReachable);
  EXPECT_FALSE(reach.IsReachable());
}

TEST(Reachability, CachesTheAnswerForItsPeriodAndThenLooksAgain) {
  NetworkFixture net;
  const std::string online = std::string(kV4Header) + V4Route("eth0", "00000000", "0003", "00000000");
  net.Routes(online, "");
  net.Interface("eth0", "up");
  auto now = std::chrono::steady_clock::time_point(100s);
  // The lambda captures now by reference, so the test passes time by changing the variable and
  // never sleeps.
  Reachability reach(net.sources, 1s, [&] { return now; });
  EXPECT_TRUE(reach.IsReachable());

  net.Interface("eth0", "down");  // the cable is pulled
  now += 999ms;
  EXPECT_TRUE(reach.IsReachable()) << "still the cached answer";
  // The first answer was taken at 100 s. At 100.999 s its age is below the period of 1 s; at 101 s
  // it equals the period, and that is enough to look again.
  now += 1ms;
  EXPECT_FALSE(reach.IsReachable()) << "a second later the change is seen";

  net.Interface("eth0", "up");
  // The answer taken at 101 s restarted the period, so 102 s is the next moment at which a change
  // can show.
  now += 1s;
  EXPECT_TRUE(reach.IsReachable());
}

TEST(Reachability, ProbesThisMachineWithoutFailing) {
  // Whatever the machine's state, the real files are read and the answer is self-consistent.
  Reachability reach;
  const auto status = reach.Probe();
  // Compares two truth values: the interface name must be empty exactly when nothing is reachable.
  EXPECT_EQ(status == NetworkReachability::NotReachable, reach.Interface().empty()) << reach.Interface();
}

}  // namespace mirel
