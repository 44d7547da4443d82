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

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "server/PostgresStore.h"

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

namespace pg_cluster_detail {

// The folder of initdb and pg_ctl: on PATH, or Debian's /usr/lib/postgresql/<version>/bin.
inline std::filesystem::path FindPostgresBin() {
  std::error_code ec;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, ':'))
      if (!part.empty() && std::filesystem::exists(std::filesystem::path(part) / "initdb", ec) &&
          std::filesystem::exists(std::filesystem::path(part) / "pg_ctl", ec))
        return std::filesystem::canonical(std::filesystem::path(part) / "initdb", ec).parent_path();
  }
  std::filesystem::path newest;
  if (std::filesystem::is_directory("/usr/lib/postgresql", ec))
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(entry.path() / "bin" / "initdb", ec) && entry.path() > newest) newest = entry.path();
  return newest.empty() ? newest : newest / "bin";
}

inline int FreePort() {
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  int port = 0;
  if (::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
      ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(sock);
  return port;
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pg_cluster_detail

inline bool PgCluster::Run(const std::vector<std::string>& args, const std::filesystem::path& logFile) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    if (switchUser_ && (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0)) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::unique_ptr<PgCluster> PgCluster::Start() {
  std::unique_ptr<PgCluster> c(new PgCluster());
  c->bin_ = pg_cluster_detail::FindPostgresBin();
  if (c->bin_.empty()) {
    c->why_ = "PostgreSQL is not installed here (no initdb/pg_ctl on PATH or in /usr/lib/postgresql/*/bin): "
              "these cases need it (apt-get install postgresql; tools/install-deps.sh does)";
    return c;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "mirel-pg-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make a folder for the PostgreSQL cluster";
    return c;
  }
  c->dir_ = pattern;
  if (::geteuid() == 0) {
    const passwd* user = ::getpwnam("postgres");
    if (!user) user = ::getpwnam("nobody");
    if (!user) {
      ADD_FAILURE() << "running as root and no unprivileged user (postgres, nobody) to run PostgreSQL as";
      return c;
    }
    c->switchUser_ = true;
    c->uid_ = user->pw_uid;
    c->gid_ = user->pw_gid;
    if (::chown(c->dir_.c_str(), c->uid_, c->gid_) != 0) {
      ADD_FAILURE() << "cannot hand " << c->dir_ << " to the PostgreSQL user";
      return c;
    }
  }
  const std::filesystem::path data = c->dir_ / "data";
  const std::filesystem::path log = c->dir_ / "log";
  if (!c->Run({(c->bin_ / "initdb").string(), "-D", data.string(), "-A", "trust", "-U", "mirel", "--no-sync", "-E",
               "UTF8", "--locale=C.UTF-8", "--no-instructions"},
              log)) {
    ADD_FAILURE() << "initdb failed:\n" << pg_cluster_detail::ReadAll(log);
    return c;
  }
  // A free port can be taken by someone else before the cluster binds it: try a few.
  for (int attempt = 0; attempt < 5 && !c->ready_; ++attempt) {
    c->port_ = pg_cluster_detail::FreePort();
    const std::string options = "-p " + std::to_string(c->port_) + " -k " + c->dir_.string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                                " -c full_page_writes=off -c max_connections=200";
    c->ready_ = c->Run({(c->bin_ / "pg_ctl").string(), "-D", data.string(), "-o", options, "-l",
                        (c->dir_ / "server.log").string(), "-w", "-t", "60", "start"},
                       log);
  }
  if (!c->ready_) ADD_FAILURE() << "the PostgreSQL cluster did not start:\n" << pg_cluster_detail::ReadAll(log) << pg_cluster_detail::ReadAll(c->dir_ / "server.log");
  return c;
}

inline PgCluster::~PgCluster() {
  if (ready_)
    Run({(bin_ / "pg_ctl").string(), "-D", (dir_ / "data").string(), "-m", "immediate", "-w", "stop"}, dir_ / "log");
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

inline std::string PgCluster::NewDatabase() {
  const std::string base = "postgresql://mirel@127.0.0.1:" + std::to_string(port_) + "/";
  const std::string name = "db" + std::to_string(++databases_);
  PostgresStore admin(base + "postgres", 1);
  admin.ExecScript("CREATE DATABASE " + name);
  return base + name;
}

}  // namespace mirel
