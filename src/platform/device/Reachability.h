#pragma once
// Whether the internet is reachable, read from the machine's network state: a default route
// (IPv4 in /proc/net/route, IPv6 in /proc/net/ipv6_route) over an interface that is up
// (/sys/class/net/<name>/operstate "up", or "unknown" with the up and running flags, as tunnels
// report). Loopback and rejecting routes do not count.
//
// The answer is cached for a short time (one second by default), so the status bar may ask every
// frame; reading the files costs a few small reads once per period. The source paths and the
// clock are injectable, so tests feed fixture files and step time by hand.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace mirel {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,  // the default route runs over a mobile modem (wwan, rmnet, ppp)
  ReachableViaLocalAreaNetwork,    // over any other interface (ethernet, wifi, tunnels)
};

struct ReachabilitySources {
  std::filesystem::path ipv4Routes = "/proc/net/route";
  std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
  std::filesystem::path interfaces = "/sys/class/net";
};

class Reachability {
 public:
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  explicit Reachability(ReachabilitySources sources = {},
                        std::chrono::milliseconds cacheFor = std::chrono::seconds(1),
                        Now now = [] { return std::chrono::steady_clock::now(); });

  // The cached state, refreshed when older than the cache period.
  NetworkReachability Status();
  bool IsReachable() { return Status() != NetworkReachability::NotReachable; }
  // The interface of the default route found at the last probe; empty when not reachable.
  const std::string& Interface() const { return interface_; }

  // Reads the network state now, ignoring the cache.
  NetworkReachability Probe();

 private:
  bool InterfaceUp(const std::string& name) const;

  ReachabilitySources sources_;
  std::chrono::milliseconds cacheFor_;
  Now now_;
  bool probed_ = false;
  std::chrono::steady_clock::time_point probedAt_{};
  NetworkReachability status_ = NetworkReachability::NotReachable;
  std::string interface_;
};

}  // namespace mirel
