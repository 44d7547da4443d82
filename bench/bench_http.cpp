// The HTTP transport against a loopback server in the same process: a batch of GET requests in
// flight at once, pumped until every callback ran (the way a page full of posters loads), and one
// blocking redirect lookup.
//
// links: mirel_http PkgConfig::HTTPLIB Threads::Threads

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "platform/http/CurlTransport.h"

namespace {

class Server {
 public:
  Server() {
    http_.Get("/poster", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(20 * 1024, 'p'), "image/jpeg");
    });
    http_.Get("/play", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://127.0.0.1/stream.m3u8", 302);
    });
    http_.set_tcp_nodelay(true);  // otherwise small answers wait on delayed acknowledgements
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::yield();
  }
  ~Server() {
    http_.stop();
    thread_.join();
  }
  std::string Url(const char* path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
};

Server& TheServer() {
  static Server server;
  return server;
}

void BM_CurlTransport_ConcurrentGets(benchmark::State& state) {
  const int batch = static_cast<int>(state.range(0));
  std::string url = TheServer().Url("/poster");
  mirel::CurlTransport transport;
  size_t bytes = 0;
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < batch; ++i) {
      transport.Send(mirel::HttpRequest::Get(url), [&](mirel::HttpResponse response) {
        bytes += response.body.size();
        ++done;
      });
    }
    for (int round = 0; done < batch && round < 100000; ++round) {
      transport.Wait(std::chrono::milliseconds(5));
      transport.Pump();
    }
  }
  state.SetItemsProcessed(state.iterations() * batch);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CurlTransport_ConcurrentGets)->Arg(1)->Arg(6)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_CurlTransport_PumpWithNothingInFlight(benchmark::State& state) {
  mirel::CurlTransport transport;
  for (auto _ : state) transport.Pump();
}
BENCHMARK(BM_CurlTransport_PumpWithNothingInFlight);

void BM_CurlTransport_BlockingRedirectLookup(benchmark::State& state) {
  std::string url = TheServer().Url("/play");
  mirel::CurlTransport transport;
  for (auto _ : state) {
    mirel::RedirectLookup lookup = transport.BlockingGetNoRedirect(url);
    benchmark::DoNotOptimize(lookup.status);
  }
}
BENCHMARK(BM_CurlTransport_BlockingRedirectLookup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
