// The video player's costs on clips made here by ffmpeg (1280 x 720 and 1920 x 1080, 30 frames/s,
// no audio device):
//   BM_FrameConvertUpload   one new frame made opaque, wrapped as a picture and drawn (uploaded)
//                           on a 1920 x 1080 offscreen display by the software renderer
//   BM_OpenToFirstFrame     a local file opened until its first picture is ready
//   BM_Playback             30 s of 1080p playback in real time at a 60 frames/s loop: frames
//                           drawn, frames libmpv dropped, main-thread time per new frame (and
//                           of it the upload and draw), and
//                           the CPU the whole process used (libmpv's decoder threads included)
// With `--shots DIR` it instead plays the 720p clip in a tiny scene and writes two screenshots
// of the glasses a second apart (DIR/video-1.png, DIR/video-2.png); `--clip FILE-OR-URL` plays
// that instead (a demo clip of the server, for instance).
// links: mirel_media mirel_render mirel_image mirel_scene mirel_log

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlVideo.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path ClipDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "mirel-bench-video";
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// A 32-second clip of `width` x `height` at 30 frames/s with a running clock (made once).
std::string Clip(int width, int height) {
  const auto file = ClipDir() / ("clip-" + std::to_string(height) + ".mp4");
  if (!std::filesystem::exists(file)) {
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -filter_complex "
                                "\"testsrc2=s=" + std::to_string(width) + "x" + std::to_string(height) +
                                ":r=30:d=32,drawtext=font=Sans:text='%{pts\\:hms}':fontsize=96:x=40:y=40,"
                                "format=yuv420p[v];sine=f=440:d=32[a]\" -map [v] -map [a] -c:v libx264 "
                                "-preset ultrafast -crf 26 -g 60 -c:a aac '" + file.string() + ".part.mp4' && mv '" +
                                file.string() + ".part.mp4' '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) return "";
  }
  return file.string();
}

struct Stage {
  SdlVideo video;
  std::unique_ptr<DrawSurface> surface;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<TextRasterizer> rasterizer;
  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<Scene> scene;
  Image* image = nullptr;
  VideoSurface* videoSurface = nullptr;
  std::string error;

  Stage() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    video = SdlVideo::Acquire(VideoNeed::FontsOnly);
    if (!video) {
      error = video.Error();
      return;
    }
    auto made = DrawSurface::Create({"bench", {1920, 1080}, SurfaceKind::Offscreen, RendererChoice::Software});
    if (!made) {
      error = made.error;
      return;
    }
    surface = std::move(made.surface);
    fonts = std::make_unique<FontLibrary>();
    rasterizer = std::make_unique<TextRasterizer>(*fonts);
    renderer = std::make_unique<CanvasRenderer>(*fonts, *rasterizer);
    scene = std::make_unique<Scene>();
    Node* n = Node::Create("Video", &scene->Root(Canvas::Glasses));
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};
    n->sizeDelta = {0, 0};
    image = n->AddComponent<Image>();
    image->preserveAspect = true;
    videoSurface = n->AddComponent<VideoSurface>();
  }
  void Draw() {
    scene->Update(0.016f);
    scene->Layout();
    surface->Clear(Color::Black());
    renderer->Draw(scene->Root(Canvas::Glasses), *surface);
    surface->Present();
  }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_FrameConvertUpload(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  Stage stage;
  if (!stage.error.empty()) {
    state.SkipWithError(stage.error.c_str());
    return;
  }
  const std::vector<uint8_t> decoded(static_cast<size_t>(width) * height * 4, 0x80);
  for (auto _ : state) {
    std::vector<uint8_t> pixels = decoded;  // libmpv's rgb0 output of one frame
    VideoPlayer::OpaqueRgb0(pixels.data(), static_cast<size_t>(width) * height);
    stage.image->SetSprite(Picture::Make(width, height, std::move(pixels), "frame"), "video frame");
    stage.Draw();  // a new picture: uploaded to a texture, then drawn
  }
  state.SetLabel(stage.surface->RendererName());
}
BENCHMARK(BM_FrameConvertUpload)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_OpenToFirstFrame(benchmark::State& state) {
  const std::string clip = Clip(1280, 720);
  if (clip.empty()) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  for (auto _ : state) {
    VideoPlayer player({.audio = false});  // a player with nothing open, as the movie screen finds it
    const auto start = Clock::now();
    player.OpenMedia(clip);
    while (!player.Frame() && Clock::now() - start < std::chrono::seconds(10)) {
      player.Pump();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_OpenToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_Playback(benchmark::State& state) {
  const std::string clip = Clip(1920, 1080);
  Stage stage;
  if (clip.empty() || !stage.error.empty()) {
    state.SkipWithError("no clip or no display");
    return;
  }
  for (auto _ : state) {
    VideoPlayer player({.audio = false});
    stage.videoSurface->SetSource(&player);
    player.OpenMedia(clip);
    while (!player.HasMediaInfo()) {
      player.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double cpu0 = CpuSeconds();
    const auto start = Clock::now();
    const uint64_t drawn0 = player.FramesDrawn();
    double mainThread = 0;
    double drawing = 0;
    uint64_t uploads = 0;
    auto next = start;
    while (Clock::now() - start < std::chrono::seconds(30) && !player.IsFinished()) {
      const auto t0 = Clock::now();
      const uint64_t serial = player.FrameSerial();
      player.Pump();
      if (player.FrameSerial() != serial) {
        const auto t1 = Clock::now();
        stage.Draw();
        ++uploads;
        const auto t2 = Clock::now();
        mainThread += std::chrono::duration<double>(t2 - t0).count();
        drawing += std::chrono::duration<double>(t2 - t1).count();
      }
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["frames"] = static_cast<double>(player.FramesDrawn() - drawn0);
    state.counters["fps"] = (player.FramesDrawn() - drawn0) / wall;
    state.counters["dropped"] = static_cast<double>(player.FramesDropped());
    state.counters["ms_per_frame"] = uploads ? mainThread / uploads * 1000 : 0;
    state.counters["draw_ms"] = uploads ? drawing / uploads * 1000 : 0;  // upload and draw alone
    state.counters["cpu_cores"] = (CpuSeconds() - cpu0) / wall;
    stage.videoSurface->SetSource(nullptr);
  }
}
BENCHMARK(BM_Playback)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int Shots(const std::filesystem::path& dir, std::string clip) {
  if (clip.empty()) clip = Clip(1280, 720);
  Stage stage;
  if (clip.empty() || !stage.error.empty()) {
    Log::Error("video shots: no clip or no display: {}", stage.error);
    return 1;
  }
  std::filesystem::create_directories(dir);
  VideoPlayer player({.audio = false});
  stage.videoSurface->SetSource(&player);
  player.OpenMedia(clip);
  auto pumpFor = [&](double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      player.Pump();
      stage.Draw();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  };
  pumpFor(1.5);
  bool ok = stage.surface->SaveScreenshot(dir / "video-1.png");
  const double first = player.CurrentTimeSeconds();
  pumpFor(1.0);
  ok = stage.surface->SaveScreenshot(dir / "video-2.png") && ok;
  Log::Info("video shots: {:.2f} s and {:.2f} s of the clip in {}", first, player.CurrentTimeSeconds(), dir.string());
  stage.videoSurface->SetSource(nullptr);
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace mirel

int main(int argc, char** argv) {
  std::string clip;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--clip") == 0) clip = argv[i + 1];
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--shots") == 0) return mirel::Shots(argv[i + 1], clip);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
