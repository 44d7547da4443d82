// The video player's costs on clips made here by ffmpeg (1280 x 720 and 1920 x 1080, 30 frames/s,
// with sound, no audio device), each played in real time in a 60 frames/s loop for 20 s on a
// 1920 x 1080 offscreen display drawn by the software renderer, as the portal draws it (only when
// the scene changed, only where it changed):
//   BM_DecodeConvert     the reference: libmpv alone, every new frame decoded and converted to
//                        1920 x 1080 RGBA into plain memory, nothing shown
//   BM_FullScreen        the player's frames on a full-screen image (its aspect kept), each drawn
//                        by libmpv straight into the texture at the shown size and copied to the
//                        display
//   BM_HiddenPreview     the same player playing while its image is hidden (the preview of a page
//                        under another one): frames are let go, not converted
// Counters: cpu_cores (the whole process, libmpv's threads included, in cores), frames (drawn,
// or converted for the reference), skipped, dropped (libmpv's), main_ms (main-thread time per new
// frame). Compare cpu_cores of BM_FullScreen with BM_DecodeConvert of the same clip.
//   BM_OpenToFirstFrame  a local file opened until its first frame is drawn
// With `--shots DIR` it instead plays the 720p clip in a tiny scene and writes two screenshots
// of the glasses a second apart (DIR/video-1.png, DIR/video-2.png); `--clip FILE` plays that
// file instead (a demo clip of the server's media folder, for instance).
// links: mirel_media mirel_render mirel_image mirel_scene mirel_files mirel_log

#include <benchmark/benchmark.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/media/LocalMediaFile.h"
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
  // As the portal paints: only when the scene shows something new, only where it changed.
  bool Paint() {
    scene->Update(0.016f);
    scene->Layout();
    if (!scene->TakeVisibleChange(Canvas::Glasses)) return false;
    renderer->DrawFrame(scene->Root(Canvas::Glasses), *surface, Color::Black());
    surface->Present();
    return true;
  }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool OpenClip(VideoPlayer& player, const std::string& clip) {
  const std::filesystem::path path(clip);
  auto file = LocalMediaFile::Resolve(path.parent_path(), path.filename().string());
  return file && player.OpenLocalFile(file.Value());
}

constexpr double kSeconds = 20;

// The reference: libmpv on its own, each new frame converted to 1920 x 1080 into plain memory.
void BM_DecodeConvert(benchmark::State& state) {
  const std::string clip = Clip(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (clip.empty()) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  for (auto _ : state) {
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* mpv = mpv_create();
    for (auto [k, v] : {std::pair{"config", "no"}, {"vo", "libmpv"}, {"hwdec", "no"}, {"ao", "null"},
                        {"keep-open", "yes"}, {"video-latency-hacks", "yes"}, {"terminal", "no"}})
      mpv_set_option_string(mpv, k, v);
    mpv_initialize(mpv);
    mpv_render_param create[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* render = nullptr;
    mpv_render_context_create(&render, mpv, create);
    static std::atomic<bool> ready{false};
    mpv_render_context_set_update_callback(render, [](void*) { ready = true; }, nullptr);
    const char* load[] = {"loadfile", clip.c_str(), nullptr};
    mpv_command(mpv, load);
    const int w = 1920, h = 1080;
    size_t stride = w * 4;
    auto* pixels = static_cast<uint8_t*>(std::aligned_alloc(64, stride * h));
    uint64_t frames = 0;
    const double cpu0 = CpuSeconds();
    const auto start = Clock::now();
    auto next = start;
    while (Clock::now() - start < std::chrono::duration<double>(kSeconds)) {
      while (mpv_event* e = mpv_wait_event(mpv, 0)) {
        if (e->event_id == MPV_EVENT_NONE) break;
      }
      if (ready.exchange(false) && (mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME)) {
        int size[2] = {w, h};
        int block = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                     {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_render(render, params) >= 0) ++frames;
      }
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    int64_t dropped = 0;
    mpv_get_property(mpv, "frame-drop-count", MPV_FORMAT_INT64, &dropped);
    state.SetIterationTime(wall);
    state.counters["cpu_cores"] = (CpuSeconds() - cpu0) / wall;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["dropped"] = static_cast<double>(dropped);
    mpv_render_context_free(render);
    mpv_terminate_destroy(mpv);
    std::free(pixels);
  }
}
BENCHMARK(BM_DecodeConvert)->Args({1280, 720})->Args({1920, 1080})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The player on the stage's image, shown full screen (`hidden` false) or hidden.
void Play(benchmark::State& state, bool hidden) {
  const std::string clip = Clip(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Stage stage;
  if (clip.empty() || !stage.error.empty()) {
    state.SkipWithError("no clip or no display");
    return;
  }
  for (auto _ : state) {
    VideoPlayer player({.audio = false});
    stage.videoSurface->SetSource(&player);
    stage.image->GetNode().SetActive(!hidden);
    OpenClip(player, clip);
    const auto opened = Clock::now();
    while (!player.HasMediaInfo() && Clock::now() - opened < std::chrono::seconds(10)) {
      player.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double cpu0 = CpuSeconds();
    const auto start = Clock::now();
    const uint64_t drawn0 = player.FramesDrawn();
    const uint64_t skipped0 = player.FramesSkipped();
    const int64_t dropped0 = player.FramesDropped();
    double mainThread = 0;
    uint64_t newFrames = 0;
    auto next = start;
    while (Clock::now() - start < std::chrono::duration<double>(kSeconds) && !player.IsFinished()) {
      const auto t0 = Clock::now();
      const uint64_t serial = player.FrameSerial();
      player.Pump();
      stage.Paint();
      if (player.FrameSerial() != serial) {
        ++newFrames;
        mainThread += std::chrono::duration<double>(Clock::now() - t0).count();
      }
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["cpu_cores"] = (CpuSeconds() - cpu0) / wall;
    state.counters["frames"] = static_cast<double>(player.FramesDrawn() - drawn0);
    state.counters["skipped"] = static_cast<double>(player.FramesSkipped() - skipped0);
    state.counters["dropped"] = static_cast<double>(player.FramesDropped() - dropped0);
    state.counters["main_ms"] = newFrames ? mainThread / newFrames * 1000 : 0;
    stage.videoSurface->SetSource(nullptr);
    stage.image->GetNode().SetActive(true);
  }
}

void BM_FullScreen(benchmark::State& state) { Play(state, false); }
BENCHMARK(BM_FullScreen)->Args({1280, 720})->Args({1920, 1080})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_HiddenPreview(benchmark::State& state) { Play(state, true); }
BENCHMARK(BM_HiddenPreview)->Args({1280, 720})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_OpenToFirstFrame(benchmark::State& state) {
  const std::string clip = Clip(1280, 720);
  Stage stage;
  if (clip.empty() || !stage.error.empty()) {
    state.SkipWithError("no clip or no display");
    return;
  }
  for (auto _ : state) {
    VideoPlayer player({.audio = false});  // a player with nothing open, as the movie screen finds it
    stage.videoSurface->SetSource(&player);
    const auto start = Clock::now();
    OpenClip(player, clip);
    while (player.FramesDrawn() == 0 && Clock::now() - start < std::chrono::seconds(10)) {
      player.Pump();
      stage.Paint();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    stage.videoSurface->SetSource(nullptr);
  }
}
BENCHMARK(BM_OpenToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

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
  if (!OpenClip(player, clip)) {
    Log::Error("video shots: {} cannot be opened", clip);
    return 1;
  }
  auto pumpFor = [&](double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      player.Pump();
      stage.Paint();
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
