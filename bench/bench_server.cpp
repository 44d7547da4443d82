// links: mirel_server_lib
// mirel-server under concurrent load: 50 clients, each on its own keep-alive connection, send
// 200 requests at once (a mix of catalogue pages, details and user paths). Reports the time of
// the whole burst and counts failed requests; it never asserts.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "server/App.h"

namespace {

struct Server {
  Server() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-bench-server-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : std::string("mirel-bench-data");
    mirel::ServerSettings settings;
    settings.port = 0;
    settings.dataDir = dir;
    app = std::make_unique<mirel::App>(settings);
    app->Start();
    token = app->Context().IssueToken(app->Context().EnsureMember("13800009999", "bench"));
  }
  ~Server() {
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
          const Call& call = kCalls[(c + i) % 4];
          httplib::Headers headers;
          if (call.user) headers.emplace("Authorization", "Bearer " + server.token);
          auto res = call.post ? client.Post(call.path, headers, call.body, "application/json") : client.Get(call.path, headers);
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
BENCHMARK(BM_ConcurrentBurst)->Args({50, 4})->Args({200, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SingleFilmPage(benchmark::State& state) {
  Server& server = Shared();
  httplib::Client client("127.0.0.1", server.app->Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
        client.set_tcp_nodelay(true);
  for (auto _ : state) {
    auto res = client.Post("/api/open/portal/v1/teleplay/getTeleplayVoPaged",
                           R"({"condition":{"categoryId":"1"},"pageNo":1,"pageSize":20})", "application/json");
    benchmark::DoNotOptimize(res);
  }
}
BENCHMARK(BM_SingleFilmPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
