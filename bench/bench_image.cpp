// Picture decoding and encoding: a 300 x 420 JPEG poster decoded to RGBA (what the image cache
// does for every poster it downloads), the same poster as PNG both ways (the disk cache stores PNG),
// and a poster declaring 12,000 x 12,000 pixels refused from its header.
// links: mirel_image mirel_log

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

#include "platform/image/PictureCodec.h"

namespace mirel {
namespace {

// A poster-like picture: gradients, a disc and fine texture, so the codecs have real work to do.
std::shared_ptr<Picture> Poster() {
  const int w = 300, h = 420;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      int noise = static_cast<int>(seed >> 28) - 8;
      float d = std::hypot(x - 190.0f, y - 150.0f);
      bool disc = d < 80;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(std::clamp((disc ? 240 : 20 + y / 6) + noise, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp((disc ? 170 : 30 + x / 8) + noise, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp((disc ? 90 : 90 + y / 5) + noise, 0, 255));
      p[3] = 255;
    }
  return Picture::Make(w, h, std::move(px), "poster");
}

void BM_DecodeJpegPoster300x420(benchmark::State& state) {
  std::string jpeg = PictureCodec::EncodeJpeg(*Poster(), 85).bytes;
  for (auto _ : state) {
    DecodeResult r = PictureCodec::Decode(jpeg, "poster.jpg");
    benchmark::DoNotOptimize(r.picture);
  }
  state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_DecodeJpegPoster300x420)->Unit(benchmark::kMicrosecond);

void BM_DecodePngPoster300x420(benchmark::State& state) {
  std::string png = PictureCodec::EncodePng(*Poster()).bytes;
  for (auto _ : state) {
    DecodeResult r = PictureCodec::Decode(png, "poster.png");
    benchmark::DoNotOptimize(r.picture);
  }
  state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_DecodePngPoster300x420)->Unit(benchmark::kMicrosecond);

void BM_EncodePngPoster300x420(benchmark::State& state) {
  auto poster = Poster();
  for (auto _ : state) {
    EncodeResult r = PictureCodec::EncodePng(*poster);
    benchmark::DoNotOptimize(r.bytes);
  }
}
BENCHMARK(BM_EncodePngPoster300x420)->Unit(benchmark::kMicrosecond);

// Twelve posters that declare 12,000 x 12,000 pixels each (576 MB of RGBA apiece had they been
// decoded): refused from the header. The peak resident size of the process is reported with it,
// to show that no pixel memory is ever taken for them.
void BM_RefuseTwelveHugePostersFromTheirHeader(benchmark::State& state) {
  std::string png = PictureCodec::EncodePng(*Poster()).bytes;
  for (size_t field : {16u, 20u})
    for (int i = 0; i < 4; ++i) png[field + i] = static_cast<char>(12000u >> (8 * (3 - i)));
  for (auto _ : state) {
    for (int i = 0; i < 12; ++i) {
      DecodeResult r = PictureCodec::Decode(png, "huge.png");
      benchmark::DoNotOptimize(r.beyondLimits);
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_RefuseTwelveHugePostersFromTheirHeader)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
