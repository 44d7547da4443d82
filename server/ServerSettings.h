#pragma once
// Settings of the reference content server. Every built-in credential is a setting whose default
// matches the portal's own default, so the demo works out of the box and any deployment can
// replace them; none of the secrets is ever written to the log.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "server/InstallPaths.h"

namespace mirel {

enum class TestFaults { Off, On };
// Whether start-up generates missing demo media (posters, icons, clips) with tools/demo.
enum class MediaGeneration { Off, OnStart };

struct ServerSettings {
  // Loopback by default; widen with --listen.
  std::string listenAddress = "127.0.0.1";
  // 0 picks an ephemeral port (tests).
  uint16_t port = 9991;
  // Where the store (when it is SQLite) and, unless --media names another place, the media live.
  // mirel-server defaults to the XDG data folder ($XDG_DATA_HOME/mirel-server).
  std::filesystem::path dataDir = "mirel-data";
  // The store: empty for SQLite in <dataDir>/mirel.db, a file path for SQLite elsewhere, or a
  // "postgresql://…" address shared by several server processes.
  std::string database;
  // Folder of the files served under /files/; empty means <dataDir>/media. Several processes may
  // share it; it may be read-only once the demo media exists.
  std::filesystem::path mediaDir;
  // The base of file addresses in replies (an object store or a cache in front of the files);
  // empty means "<publicBase>/files/".
  std::string mediaBase;
  // The demo catalogue's sources (JSON text), found beside the program (see InstallPaths).
  std::filesystem::path demoDir = DefaultDemoDir();
  // The base of absolute addresses in replies; empty means "http://<listen>:<port>".
  std::string publicBase;
  // A second port that serves only the web player page (/index?video=…), where the portal's web
  // view looks by default; -1 leaves it off (tests), 0 picks a free port. mirel-server uses 8086.
  int webPlayerPort = -1;
  // The fault control endpoint exists only with this flag (see FaultInjector).
  TestFaults testFaults = TestFaults::Off;
  // Worker threads serving requests.
  int threads = 32;
  // Keep-alive: requests per connection and idle seconds before a connection is closed.
  int keepAliveMaxCount = 100;
  int keepAliveSeconds = 3;
  // A request must arrive whole (headers and body) within this many seconds of its first byte.
  int requestReadSeconds = 10;
  // The largest request body, however it is framed (Content-Length or chunked).
  size_t maxBodyBytes = 1024 * 1024;
  // Connections open at once; further ones are closed at once.
  size_t maxConnections = 4096;

  // Member service secrets (same defaults as the portal's settings).
  std::string clientId = "mirel-portal";
  std::string clientSecret = "mirel-portal-secret";
  std::string appId = "5f2b8c1e9a7d4b3c8e6f1a2b3c4d5e6f";
  std::string signKey = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
  // Accept a signed login without an SMS code as the host app's login of a known identity.
  bool trustedHostLogins = true;
  // The SMS demo rule (mirel-server --demo-sms-code): when set, every SMS code is this
  // six-digit text. Off by default: codes are random and only the server's log shows them.
  std::string demoSmsCode;
  // How long an SMS code stays valid (milliseconds).
  int64_t smsCodeLifetimeMs = 5 * 60 * 1000;
  // How long an access token stays valid after its login (seconds).
  int64_t tokenLifetimeSeconds = 30LL * 24 * 3600;
  // Signed logins accepted per client address and per identity within the timestamp window.
  int loginsPerClient = 1000;
  int loginsPerPhone = 60;
  // Sung-over song requests kept per member (the newest); older ones are dropped.
  int keptSungRequests = 100;
  // How often one of the server processes sweeps expired tokens, codes and guard entries.
  int64_t sweepIntervalSeconds = 600;

  // Demo media: mirel-server generates missing files at start (tests leave it off, or point the
  // manifest at a small one). An empty manifest means <demoDir>/media.json.
  MediaGeneration mediaGeneration = MediaGeneration::Off;
  std::filesystem::path mediaManifest;
};

}  // namespace mirel
