/*
 * Turns the kernel's route tables and interface state files into one reachability answer. Probe()
 * collects the interfaces of usable default routes, IPv4 first and then IPv6, asks InterfaceUp()
 * about them in that order, and stores the status and the winning name together. Status() sits in
 * front of it and reuses the stored status until the cache period has passed. Files that cannot be
 * read and rows that do not parse simply give no candidate, so such failures end as NotReachable.
 */
#include "platform/device/Reachability.h"

#include <sstream>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/SafePath.h"

namespace mirel {
namespace {

constexpr unsigned long kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned long kRouteReject = 0x0200;  // RTF_REJECT
constexpr unsigned long kIfUp = 0x1;            // IFF_UP
constexpr unsigned long kIfRunning = 0x40;      // IFF_RUNNING

std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    if (!row.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

// Accepts only text that is hex to its last character. std::stoul stops quietly at the first bad
// one, so "12g" gives used = 2 against a size of 3 and is refused, although `out` has been written
// by then.
bool ParseHex(const std::string& text, unsigned long& out) {
  if (text.empty() || text.size() > 16) return false;
  size_t used = 0;
  try {
    out = std::stoul(text, &used, 16);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

bool IsCarrier(const std::string& name) {
  for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Default-route interfaces in the IPv4 table: Iface Destination Gateway Flags ... Mask ...
std::vector<std::string> Ipv4Defaults(const std::string& text) {
  std::vector<std::string> names;
  auto rows = Rows(text);
  for (size_t i = 1; i < rows.size(); ++i) {  // row 0 is the header
    const auto& r = rows[i];
    if (r.size() < 8) continue;
    unsigned long dest = 1, flags = 0, mask = 1;
    if (!ParseHex(r[1], dest) || !ParseHex(r[3], flags) || !ParseHex(r[7], mask)) continue;
    // Destination 0 alone is not enough: only a zero mask as well makes the route match every
    // address. Flags 0003 pass, while 0201 is up but rejecting and is dropped.
    if (dest == 0 && mask == 0 && (flags & kRouteUp) && !(flags & kRouteReject)) names.push_back(r[0]);
  }
  return names;
}

// Default-route interfaces in the IPv6 table: dest plen src splen nexthop metric ref use flags iface
std::vector<std::string> Ipv6Defaults(const std::string& text) {
  std::vector<std::string> names;
  for (const auto& r : Rows(text)) {
    if (r.size() < 10) continue;
    unsigned long flags = 0;
    // The destination is compared as text because its 32 digits exceed the 16 that ParseHex takes.
    if (r[0] != std::string(32, '0') || r[1] != "00" || !ParseHex(r[8], flags)) continue;
    if ((flags & kRouteUp) && !(flags & kRouteReject)) names.push_back(r[9]);
  }
  return names;
}

std::string FirstWord(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  return word;
}

}  // namespace

Reachability::Reachability(ReachabilitySources sources, std::chrono::milliseconds cacheFor, Now now)
    : sources_(std::move(sources)), cacheFor_(cacheFor), now_(std::move(now)) {}

NetworkReachability Reachability::Status() {
  auto t = now_();
  // Probes on the first call, at the full period, or if the clock stepped back. With 1000 ms and a
  // probe at 5.0 s, 5.9 s reuses the answer and 6.0 s probes again.
  if (!probed_ || t - probedAt_ >= cacheFor_ || t < probedAt_) {
    Probe();
    probed_ = true;
    probedAt_ = t;
  }
  return status_;
}

bool Reachability::InterfaceUp(const std::string& name) const {
  if (name == "lo") return false;
  // The name comes from a file; never let it walk out of the interfaces folder.
  auto folder = SafePath::JoinName(sources_.interfaces, name);
  if (!folder) return false;
  auto state = Files::ReadFile(folder.Value() / "operstate");
  if (!state) return false;
  // Taking the first word drops the trailing newline, which would make the comparisons below fail.
  const std::string s = FirstWord(state.Value());
  if (s == "up") return true;
  if (s != "unknown") return false;
  // Tunnels and some modems report "unknown"; trust their flags then.
  auto flagsText = Files::ReadFile(folder.Value() / "flags");
  unsigned long flags = 0;
  std::string f = flagsText ? FirstWord(flagsText.Value()) : "";
  if (f.rfind("0x", 0) == 0) f = f.substr(2);
  // An unreadable flags file leaves `f` empty, which ParseHex refuses. Both bits are needed: 0x41
  // passes, 0x1 does not.
  return ParseHex(f, flags) && (flags & kIfUp) && (flags & kIfRunning);
}

NetworkReachability Reachability::Probe() {
  std::vector<std::string> candidates;
  if (auto v4 = Files::ReadFile(sources_.ipv4Routes)) candidates = Ipv4Defaults(v4.Value());
  if (auto v6 = Files::ReadFile(sources_.ipv6Routes)) {
    for (auto& name : Ipv6Defaults(v6.Value())) candidates.push_back(std::move(name));
  }
  status_ = NetworkReachability::NotReachable;
  interface_.clear();
  for (const auto& name : candidates) {
    if (!InterfaceUp(name)) continue;
    // A local network wins over a modem when both carry a default route.
    if (!IsCarrier(name)) {
      status_ = NetworkReachability::ReachableViaLocalAreaNetwork;
      interface_ = name;
      break;
    }
    // Keeps the first live modem but goes on looking: with wwan0 then eth0, eth0 replaces it.
    if (interface_.empty()) {
      status_ = NetworkReachability::ReachableViaCarrierDataNetwork;
      interface_ = name;
    }
  }
  return status_;
}

}  // namespace mirel
