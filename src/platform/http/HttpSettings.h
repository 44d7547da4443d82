#pragma once
// Transport settings. The defaults make every transfer end: a connection that cannot be made
// within the connect time-out fails, a transfer that moves less than `lowSpeedBytes` per second
// for `lowSpeedTime` is aborted, and none lasts longer than `totalTimeout` (a server that feeds
// a few bytes a second would otherwise hold a request for ever).

#include <chrono>
#include <cstddef>
#include <string>

namespace mirel {

struct HttpSettings {
  std::chrono::milliseconds connectTimeout{10'000};
  long lowSpeedBytes = 1;  // abort when slower than this many bytes per second ...
  std::chrono::seconds lowSpeedTime{30};  // ... for this long
  // Upper bound on a whole transfer, connecting included; a request may give its own. Zero means
  // none (the low-speed abort still applies).
  std::chrono::milliseconds totalTimeout{60'000};
  // Sent as "User-Agent" unless the request gives its own header of that name.
  std::string userAgent = "MirelPortal/0.1";
  // Redirects followed by normal requests before they fail.
  long maxRedirects = 10;
  // Largest response body accepted when the request sets no limit of its own.
  size_t maxBodyBytes = size_t{64} << 20;
  // Hosts never reached through a proxy from the environment (curl's no-proxy list).
  std::string noProxy = "localhost,127.0.0.1,::1";
  // Connections kept open for reuse (0: curl's default).
  long maxConnections = 0;
  // Connections open at once to one host, as browsers do; further requests wait their turn inside
  // the transport. Servers that give each open connection a worker thread stay responsive
  // (0: no limit).
  long maxHostConnections = 6;
};

}  // namespace mirel
