// The mirel-server program as an operator meets it: its options, exit statuses and messages, its
// default data folder, and an installed copy that runs outside the source tree.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mirel {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A started program: its output goes to a file; Wait() bounds the wait in real seconds.
class Program {
 public:
  Program(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& output,
          const std::vector<std::string>& env = {})
      : output_(output) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) environment.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !done_) {
      ::kill(pid_, SIGKILL);
      Wait(30);
    }
  }
  // The exit status, or -1 when it did not end within `seconds` (or ended by a signal).
  int Wait(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        done_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  void Signal(int sig) { ::kill(pid_, sig); }
  std::string Output() const { return ReadAll(output_); }
  // The port of "listening on http://127.0.0.1:P" once the program says it, or 0.
  int AwaitPort(int seconds) {
    static const std::regex pattern(R"(mirel-server listening on http://[^:]+:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      std::smatch m;
      const std::string text = Output();
      if (std::regex_search(text, m, pattern)) return std::stoi(m[1]);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
  bool done_ = false;
};

class ServerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path dir_;
};

TEST_F(ServerProgramTest, OptionsAnswerWithTheirStatusAndNameWhatWasWrong) {
  // A port of our own, held open, so the server finds it in use.
  int held = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ASSERT_EQ(::listen(held, 1), 0);
  ::getsockname(held, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string busy = std::to_string(ntohs(addr.sin_port));
  std::ofstream(dir_ / "a-file") << "not a folder";

  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> said;
  };
  const std::string data = (dir_ / "data").string();
  const Case cases[] = {
      {{"--version"}, 0, {"mirel-server 0."}},
      {{"--help"}, 0, {"--database", "--media", "--media-base", "9991", "8086", ".local/share/mirel-server", "30"}},
      {{"--bogus"}, 2, {"--bogus"}},
      {{"--port", "99999"}, 2, {"--port"}},
      {{"--threads", "0"}, 2, {"--threads"}},
      {{"--demo-sms-code", "12ab"}, 2, {"--demo-sms-code", "six digits"}},
      {{"--port", busy, "--web-port", "-1", "--no-media", "--data", data}, 1, {"port " + busy + " in use"}},
      {{"--port", "0", "--web-port", "-1", "--no-media", "--data", (dir_ / "a-file" / "data").string()}, 1,
       {"data folder", (dir_ / "a-file").string()}},
      {{"--port", "0", "--web-port", "-1", "--no-media", "--data", data, "--database", "postgresql://mirel:pw@127.0.0.1:1/x"},
       1, {"cannot reach the database postgresql://mirel:***@127.0.0.1:1/x"}},
  };
  int serial = 0;
  for (const Case& c : cases) {
    Program run(MIREL_SERVER_PROGRAM, c.args, dir_ / ("out" + std::to_string(serial++)), {"HOME=/home/someone"});
    EXPECT_EQ(run.Wait(60), c.status) << c.args[0] << "\n" << run.Output();
    for (const std::string& text : c.said) EXPECT_NE(run.Output().find(text), std::string::npos) << text << " in\n" << run.Output();
    EXPECT_EQ(run.Output().find(":pw@"), std::string::npos) << "a password reached the output";
  }
  ::close(held);
}

TEST_F(ServerProgramTest, TheDataFolderDefaultsToTheXdgOneAndSigtermEndsTheServerWithZero) {
  Program server(MIREL_SERVER_PROGRAM, {"--port", "0", "--web-port", "-1", "--no-media"}, dir_ / "out",
                 {"XDG_DATA_HOME=" + (dir_ / "xdg").string()});
  const int port = server.AwaitPort(60);
  ASSERT_GT(port, 0) << server.Output();
  const auto folder = dir_ / "xdg" / "mirel-server";
  EXPECT_TRUE(std::filesystem::exists(folder / "mirel.db"));
  EXPECT_EQ(static_cast<int>(std::filesystem::status(folder).permissions() & std::filesystem::perms::all), 0700);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(60), 0) << server.Output();
}

TEST_F(ServerProgramTest, AnInstalledServerFindsItsCatalogueBesideItselfAndServesIt) {
  const auto prefix = dir_ / "prefix";
  Program install(MIREL_CMAKE_COMMAND, {"--install", MIREL_BUILD_DIR, "--prefix", prefix.string(), "--component", "server",
                                        "--strip"},
                  dir_ / "install.out");
  ASSERT_EQ(install.Wait(120), 0) << install.Output();
  ASSERT_TRUE(std::filesystem::exists(prefix / "bin" / "mirel-server"));
  EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "mirel" / "demo" / "catalogue.json"));
  EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "mirel" / "tools" / "demo" / "make-media.py"));
  EXPECT_TRUE(std::filesystem::exists(prefix / "lib" / "systemd" / "system" / "mirel-server.service"));
  // Started from a folder outside the source tree, with nothing of it on the command line.
  Program server((prefix / "bin" / "mirel-server").string(),
                 {"--port", "0", "--web-port", "-1", "--no-media", "--data", (dir_ / "data").string()}, dir_ / "out");
  const int port = server.AwaitPort(60);
  ASSERT_GT(port, 0) << server.Output();
  EXPECT_NE(server.Output().find((prefix / "share" / "mirel" / "demo").string()), std::string::npos) << server.Output();
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  auto health = client.Get("/health");
  ASSERT_TRUE(health);
  auto json = nlohmann::json::parse(health->body);
  EXPECT_EQ(json["data"]["catalogue"]["films"], 96) << health->body;
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(60), 0);
}

}  // namespace
}  // namespace mirel
