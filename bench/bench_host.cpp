// links: mirel_core mirel_host PkgConfig::HTTPLIB Threads::Threads
// The host bridge: a playable address from request to callback through the desktop host (the
// host thread's play lookup and redirect resolution against a loopback play endpoint, then the
// hand-off to the main thread), the hand-off alone, and building one usage event record.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "core/SDKManager.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

void BM_PlayAddressRequestToCallback(benchmark::State& state) {
  Log::SetConsole(false);
  httplib::Server server;
  server.Get("/media/play", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://127.0.0.1/files/clips/film_001_01.mp4", 302);
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    CurlTransport transport;
    DesktopHostSettings settings;
    settings.serverBase = "http://127.0.0.1:" + std::to_string(port);
    DesktopHost host(settings, transport);
    SDKManager bridge(transport);
    const TaskOwnerPtr owner = std::make_shared<TaskOwner>();
    int delivered = 0;
    for (auto _ : state) {
      bridge.GetVideoUrl(owner, "clips/film_001_01.mp4", 0, "Film", VideoKind::Single, [&](const auto&) { ++delivered; });
      host.LastSDK()->Flush();
      bridge.Pump();
    }
    if (delivered != static_cast<int>(state.iterations())) state.SkipWithError("an answer was lost");
  }
  server.stop();
  thread.join();
  Log::SetConsole(true);
}
BENCHMARK(BM_PlayAddressRequestToCallback)->Unit(benchmark::kMicrosecond);

void BM_HandOffToTheMainThread(benchmark::State& state) {
  MainThreadQueue queue;
  int ran = 0;
  for (auto _ : state) {
    std::thread([&] { queue.Post([&] { ++ran; }); }).join();
    queue.Drain();
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_HandOffToTheMainThread)->Unit(benchmark::kMicrosecond);

void BM_UsageEventRecord(benchmark::State& state) {
  SDKManager::UserId = "13800138000";
  for (auto _ : state) {
    std::string record = SDKManager::UsageRecord("2", "FilmStop", "2024-01-02 03:04:05", "FilmStop_film_001",
                                                 UsageAction::Out, "film_001", "2", "0.5");
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_UsageEventRecord);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
