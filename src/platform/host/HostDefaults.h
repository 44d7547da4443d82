#pragma once
// Values the portal and the host agree on. The private key travels in every playable-address
// request; both sides take it from the settings, and this is the default of both. It is a
// shared secret of the two: it is compared, never logged.

#include <string>
#include <string_view>

namespace mirel {

inline constexpr const char* kDefaultHostPrivateKey = "MIRELK";

// "" when `key` has the agreed form (six upper-case letters A-Z), else what is wrong with it.
// The text never repeats the key.
inline std::string CheckHostPrivateKey(std::string_view key) {
  if (key.size() != 6) return "the host private key must be six upper-case letters (it has " +
                              std::to_string(key.size()) + " characters)";
  for (char c : key) {
    if (c < 'A' || c > 'Z') return "the host private key must be six upper-case letters A-Z";
  }
  return {};
}

}  // namespace mirel
