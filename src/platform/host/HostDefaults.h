#pragma once
// Values the portal and the host agree on. The private key travels in every playable-address
// request; both sides take it from the settings, and this is the default of both. It is a
// shared secret of the two: it is compared, never logged.

namespace mirel {

inline constexpr const char* kDefaultHostPrivateKey = "MIRELK";

}  // namespace mirel
