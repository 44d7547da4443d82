#pragma once
// A throw-away PostgreSQL cluster for tests: initdb and pg_ctl in a fresh temporary folder, on a
// free loopback port, stopped and removed when the object goes. As root the cluster runs as the
// unprivileged user "postgres" (or "nobody"), since PostgreSQL refuses to run as root.
//
//   auto cluster = PgCluster::Start();
//   if (!cluster->Ready()) GTEST_SKIP() << cluster->Why();   // only when PostgreSQL is missing
//   std::string address = cluster->NewDatabase();           // postgresql://mirel@127.0.0.1:P/dbN
//
// Start() fails the test (rather than skipping it) when PostgreSQL is installed but the cluster
// does not come up.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mirel {

class PgCluster {
 public:
  static std::unique_ptr<PgCluster> Start();
  ~PgCluster();

  // False only where PostgreSQL's programs are not installed; Why() says so in one line.
  bool Ready() const { return ready_; }
  const std::string& Why() const { return why_; }
  // A new, empty database of its own.
  std::string NewDatabase();
  int Port() const { return port_; }

 private:
  PgCluster() = default;
  bool Run(const std::vector<std::string>& args, const std::filesystem::path& logFile);

  bool ready_ = false;
  std::string why_;
  std::filesystem::path bin_;
  std::filesystem::path dir_;
  int port_ = 0;
  int databases_ = 0;
  unsigned uid_ = 0, gid_ = 0;
  bool switchUser_ = false;
};

}  // namespace mirel
