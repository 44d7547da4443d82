// The image cache serving 200 posters (300 x 420): from the "ImageCache" folder of an earlier run
// (read and decoded on the decoder's workers, one load started per frame, six at a time), and
// from memory (every callback inside the call). Frames are stepped back to back, so the disk
// figure is the work of the loads, not 200 frames of wall time.
// links: mirel_imagecache mirel_http mirel_image mirel_files mirel_log

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/Files.h"
#include "platform/http/CurlTransport.h"
#include "platform/image/PictureCodec.h"
#include "platform/image/PictureDecoder.h"
#include "imagecache/SpriteCacheManager.h"

namespace mirel {
namespace {

constexpr int kPosters = 200;

std::string Address(int i) { return "http://127.0.0.1:9/p/poster" + std::to_string(i) + ".jpg"; }

// A temporary data folder whose ImageCache holds the PNG of every poster, as an earlier run left it.
struct Fixture {
  std::filesystem::path folder;
  CurlTransport transport;
  PictureDecoder decoder{2};

  Fixture() {
    folder = std::filesystem::temp_directory_path() / ("mirel-bench-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::vector<uint8_t> px(300 * 420 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
    auto png = PictureCodec::EncodePng(*Picture::Make(300, 420, std::move(px), "poster")).bytes;
    SpriteCacheManager cache(transport, decoder, folder);
    for (int i = 0; i < kPosters; ++i) SpriteCacheManager::SaveFile(cache.LocalPath(Address(i)).string(), png);
  }
  ~Fixture() { std::filesystem::remove_all(folder); }
};

void BM_200PostersFromDisk(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    SpriteCacheManager cache(f.transport, f.decoder, f.folder);
    int delivered = 0;
    for (int i = 0; i < kPosters; ++i) cache.GetSpriteFormUrl(Address(i), [&](PicturePtr) { ++delivered; });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (delivered < kPosters && std::chrono::steady_clock::now() < limit) {
      cache.Update();
      f.transport.Pump();
      f.decoder.Pump();
      std::this_thread::yield();
    }
    if (delivered < kPosters) state.SkipWithError("not every poster arrived");
  }
}
BENCHMARK(BM_200PostersFromDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_200PostersFromMemory(benchmark::State& state) {
  Fixture f;
  SpriteCacheManager cache(f.transport, f.decoder, f.folder);
  int delivered = 0;
  for (int i = 0; i < kPosters; ++i) cache.GetSpriteFormUrl(Address(i), [&](PicturePtr) { ++delivered; });
  while (delivered < kPosters) {
    cache.Update();
    f.decoder.Pump();
  }
  for (auto _ : state) {
    for (int i = 0; i < kPosters; ++i) cache.GetSpriteFormUrl(Address(i), [&](PicturePtr) { ++delivered; });
  }
}
BENCHMARK(BM_200PostersFromMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
