// Committed preference writes: each Set is its own transaction in the WAL journal; Save() is the
// checkpoint that makes them durable across a power loss.
// links: mirel_prefs mirel_files mirel_log
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "mirel-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path() / "mirel-bench";
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// 1,000 committed SetInt calls, the figure reported in the README.
void BM_ThousandCommittedIntWrites(benchmark::State& state) {
  BenchFolder dir;
  auto store = mirel::PreferenceStore::Open(dir.path / "prefs.db").store;
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back(std::string("k").append(std::to_string(i)));
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) store->SetInt(keys[static_cast<size_t>(i)], i + round);
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandCommittedIntWrites)->Unit(benchmark::kMillisecond);

// The shape of the portal's real writes: a film-history JSON text of about 4 KB rewritten,
// followed by Save() as the history keeper does after each change.
void BM_FilmHistoryWriteAndSave(benchmark::State& state) {
  BenchFolder dir;
  auto store = mirel::PreferenceStore::Open(dir.path / "prefs.db").store;
  std::string history = "[";
  for (int i = 0; i < 40; ++i) {
    history.append(R"({"id":")").append(std::to_string(1000 + i));
    history.append(R"(","contentIndex":3,"contentName":"第三集 标题","process":"1234.5"},)");
  }
  history.back() = ']';
  for (auto _ : state) {
    store->SetString("FilmHistory", history);
    benchmark::DoNotOptimize(store->Save());
  }
}
BENCHMARK(BM_FilmHistoryWriteAndSave)->Unit(benchmark::kMicrosecond);

void BM_ReadString(benchmark::State& state) {
  BenchFolder dir;
  auto store = mirel::PreferenceStore::Open(dir.path / "prefs.db").store;
  store->SetString("MirelUser_yp", std::string(64, 't'));
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("MirelUser_yp"));
}
BENCHMARK(BM_ReadString);

}  // namespace

BENCHMARK_MAIN();
