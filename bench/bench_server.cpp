// links: mirel_server_lib
// mirel-server under concurrent load: 50 clients, each on its own keep-alive connection, send
// 200 requests at once (a mix of catalogue pages, details and user paths). Reports the time of
// the whole burst and counts failed requests; it never asserts.
// BM_KeepAliveClients: 1 to 500 clients, each on its own keep-alive connection, send requests
// back to back on one path for a few seconds: requests/s and the p50/p99 of the reply time.
// BM_KeepAliveWithSlowClients: the same while 64 more connections drip a request's headers one
// byte a second (they must not hold the workers the others need).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "server/App.h"

namespace {

// Puts an in-process server under load from HTTP clients on the loopback address and reports
// throughput, reply times and failures. Shared starts one Server on first use, and the benchmarks
// all reuse it with its data folder and token. The burst gives each client thread a fixed number
// of requests, while RunKeepAlive lets its threads send until a common deadline, with or without
// SlowClients beside them. Results are gathered only after the client threads are joined.
struct Server {
  Server() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-bench-server-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so on success pattern already holds the
    // folder's real name.
    dir = mkdtemp(pattern.data()) ? pattern : std::string("mirel-bench-data");
    mirel::ServerSettings settings;
    // Port 0 lets the system pick a free port, which is why the clients ask App for its port
    // instead of using a fixed number.
    settings.port = 0;
    settings.dataDir = dir;
    app = std::make_unique<mirel::App>(settings);
    app->Start();
    token = app->Context().IssueToken(app->Context().EnsureMember("13800009999", "bench"));
  }
  ~Server() {
    // The server is stopped and destroyed before its data folder is deleted, so it is not still
    // working on files that vanish. The error_code form keeps remove_all from reporting a failure
    // by an exception out of the destructor.
    app->Stop();
    app.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string dir;
  std::unique_ptr<mirel::App> app;
  std::string token;
};

Server& Shared() {
  static Server server;
  return server;
}

// One request of the mix: body is null for a GET, and user asks for the bearer token to be sent
// along.
struct Call {
  bool post;
  const char* path;
  const char* body;
  bool user;
};

const Call kCalls[] = {
    {true, "/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged", R"({"condition":{"":""},"pageNo":1,"pageSize":200})", false},
    {true, "/api/open/portal/v1/teleplay/getTeleplayVoPaged", R"({"condition":{"categoryId":"1","costTypes":null},"pageNo":1,"pageSize":20})", false},
    {false, "/api/open/portal/v1/teleplay/getTeleplayInfo/13", nullptr, false},
    {true, "/api/portal/v1/portableMusic/findPage", R"({"pageNo":1,"pageSize":1000,"condition":{"status":0}})", true},
};

void BM_ConcurrentBurst(benchmark::State& state) {
  Server& server = Shared();
  const int clients = static_cast<int>(state.range(0));
  const int perClient = static_cast<int>(state.range(1));
  int64_t failures = 0;
  // Starting the threads and opening their connections is part of the measured burst.
  for (auto _ : state) {
    std::atomic<int64_t> failed{0};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(clients));
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", server.app->Port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(30, 0);
        for (int i = 0; i < perClient; ++i) {
          // Clients start at different places in the table: client 0 sends calls 0, 1, 2, 3 and
          // client 1 sends 1, 2, 3, 0. With one request each, 200 clients still send every call 50
          // times. The 4 is the table's length and must change with it.
          const Call& call = kCalls[(c + i) % 4];
          httplib::Headers headers;
          if (call.user) headers.emplace("Authorization", "Bearer " + server.token);
          auto res = call.post ? client.Post(call.path, headers, call.body, "application/json") : client.Get(call.path, headers);
          // A missing reply must be tested first, since there is then no status to read.
          if (!res || res->status != 200) ++failed;
        }
      });
    }
    for (auto& t : threads) t.join();
    failures += failed.load();
  }
  state.counters["requests/burst"] = clients * perClient;
  state.counters["failed"] = static_cast<double>(failures);
  state.counters["req/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * clients * perClient, benchmark::Counter::kIsRate);
}
// Both shapes send 200 requests a burst, 50 * 4 or 200 * 1. Real time is used because the work
// runs on other threads while this one waits in join.
BENCHMARK(BM_ConcurrentBurst)->Args({50, 4})->Args({200, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SingleFilmPage(benchmark::State& state) {
  Server& server = Shared();
  // The client lives outside the loop, so its connection can be reused from one iteration to the
  // next.
  httplib::Client client("127.0.0.1", server.app->Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  for (auto _ : state) {
    auto res = client.Post("/api/open/portal/v1/teleplay/getTeleplayVoPaged",
                           R"({"condition":{"categoryId":"1"},"pageNo":1,"pageSize":20})", "application/json");
    benchmark::DoNotOptimize(res);
  }
}
BENCHMARK(BM_SingleFilmPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The second benchmark argument indexes this table, and the label in RunKeepAlive relies on the
// order: 0 is home, 1 is the film list. No entry needs the token, so RunKeepAlive sends no
// authorization header.
const Call kPaths[] = {
    {true, "/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged", R"({"condition":{"":""},"pageNo":1,"pageSize":200})", false},
    {true, "/api/open/portal/v1/teleplay/getTeleplayVoPaged", R"({"condition":{"categoryId":"1","costTypes":null},"pageNo":1,"pageSize":20})", false},
};

// Keeps `count` connections open that send one header byte a second.
class SlowClients {
 public:
  SlowClients(uint16_t port, int count) {
    for (int i = 0; i < count; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(port);
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) fds_.push_back(fd);
      else ::close(fd);
    }
    // Started only after fds_ is complete; the list then stays unchanged until the join, so the
    // thread reads it without a lock.
    thread_ = std::thread([this] {
      // The text has no blank line to end the headers, so the request is never complete. The
      // request line alone is 22 bytes, or about 22 seconds, well past the four-second run.
      const char* text = "GET /health HTTP/1.1\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
      for (size_t at = 0; !stop_ && text[at]; ++at) {
        // MSG_NOSIGNAL turns a write to a connection the server has closed into an ignored error
        // instead of a SIGPIPE that would end the process.
        for (int fd : fds_) ::send(fd, text + at, 1, MSG_NOSIGNAL);
        // The second is slept in ten short pieces so that the destructor waits for about a tenth
        // of a second at most.
        for (int i = 0; i < 10 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~SlowClients() {
    // The thread must be finished before the sockets are closed, or it could send on a closed
    // descriptor or on one reused elsewhere.
    stop_ = true;
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }

 private:
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void RunKeepAlive(benchmark::State& state, int slowClients) {
  Server& server = Shared();
  const int clients = static_cast<int>(state.range(0));
  const Call& call = kPaths[state.range(1)];
  state.SetLabel(state.range(1) == 0 ? "home" : "film list");
  const auto runFor = std::chrono::seconds(4);
  std::vector<double> all;
  int64_t failures = 0;
  double seconds = 0;
  for (auto _ : state) {
    std::unique_ptr<SlowClients> slow;
    if (slowClients > 0) slow = std::make_unique<SlowClients>(server.app->Port(), slowClients);
    // Each thread appends to its own vector, so no lock is needed; the outer vector is sized
    // beforehand because the threads hold references into it.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::atomic<int64_t> failed{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(clients));
    std::chrono::steady_clock::time_point end;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", server.app->Port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(30, 0);
        while (!go) std::this_thread::yield();
        auto& mine = latencies[static_cast<size_t>(c)];
        while (std::chrono::steady_clock::now() < end) {
          auto t0 = std::chrono::steady_clock::now();
          auto res = client.Post(call.path, call.body, "application/json");
          auto t1 = std::chrono::steady_clock::now();
          // Failed requests are only counted: they add neither a reply time nor to the requests/s.
          if (!res || res->status != 200) ++failed;
          else mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
      });
    }
    auto start = std::chrono::steady_clock::now();
    // end is a plain variable, so it must be written before go is set: the threads read it only
    // after they have seen go, which makes the value visible to them.
    end = start + runFor;
    go = true;
    for (auto& t : threads) t.join();
    // Measured after the joins, because a request begun just before the deadline may finish after
    // it and still counts.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
    failures += failed.load();
  }
  std::sort(all.begin(), all.end());
  // Needs the sorted list. With 200 samples p50 reads index 100 and p99 index 198; the min keeps
  // the index inside the list, and an empty list gives 0.
  auto pct = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))]; };
  state.counters["req/s"] = all.size() / std::max(seconds, 1e-9);
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
  state.counters["failed"] = static_cast<double>(failures);
}

void BM_KeepAliveClients(benchmark::State& state) { RunKeepAlive(state, 0); }
// Four client counts times two paths give eight runs. One iteration is enough, as each lasts a
// fixed four seconds; the counters are the result, not the iteration time.
BENCHMARK(BM_KeepAliveClients)
    ->ArgsProduct({{1, 50, 200, 500}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_KeepAliveWithSlowClients(benchmark::State& state) { RunKeepAlive(state, 64); }
BENCHMARK(BM_KeepAliveWithSlowClients)->Args({500, 0})->Args({500, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
