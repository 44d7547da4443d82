// The movie screen on the shared player (no audio device, no renderer), its page loaded from its
// layout, playing a local 1080p 30 frames/s clip made here by ffmpeg:
//   BM_MovieScreenFrame        one engine frame of the playing movie screen (the control panel's
//                              idle count, time text and timeline, the episode list and overlay
//                              nodes, the player's events and, when libmpv has one, a new frame
//                              converted for the video surface); paced at 60 frames a second
//   BM_PlayUrlToFirstPicture   PlayUrl of the local clip until the video surface shows its first
//                              picture (open, decode, convert, hand to the image)
// links: mirel_playback mirel_app mirel_media mirel_engine mirel_scene mirel_log

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/media/MediaDevices.h"
#include "platform/scene/Image.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "playback/PlaybackBehaviours.h"
#include "playback/UI_MoviePanel.h"

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;

const std::string& Clip() {
  static const std::string path = [] {
    const auto dir = std::filesystem::temp_directory_path() / "mirel-bench-playback";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "clip1080.mp4").string();
    if (!std::filesystem::exists(file)) {
      const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1920x1080:r=30:d=20 "
                                  "-c:v libx264 -preset ultrafast -g 30 -pix_fmt yuv420p '" + file + "'";
      if (std::system(command.c_str()) != 0) return std::string();
    }
    return file;
  }();
  return path;
}

struct Screen {
  MediaDevices media{MediaDevicesOptions{.audio = false}};
  Engine engine;
  UI_MoviePanel* panel = nullptr;
  Image* video = nullptr;
  Screen() {
    Log::SetLevel(LogLevel::Error);
    RegisterPlaybackBehaviours();
    engine.AddHook(HookKind::Completion, [this](float) { media.Pump(); });
    LayoutResult page = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", "playback/movie_screen",
                                        &engine.GetScene().Root(Canvas::Glasses));
    if (!page) return;
    panel = page.root->GetComponent<UI_MoviePanel>();
    if (!panel || !panel->CanvasVideo.Get()) return;
    video = panel->CanvasVideo.Get()->GetComponent<Image>();
    panel->OnEnter();
    engine.Step(1.0f / 60);
  }
  bool Ok() const { return panel && video && !Clip().empty(); }
};

void BM_MovieScreenFrame(benchmark::State& state) {
  Screen s;
  if (!s.Ok()) {
    state.SkipWithError("no movie screen or clip");
    return;
  }
  s.panel->PlayUrl(Clip());
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!s.media.Player().IsPlaying() && Clock::now() < until) {
    s.engine.Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const uint64_t drawn = s.media.Player().FramesDrawn();
  auto next = Clock::now();
  for (auto _ : state) {
    s.engine.Step(1.0f / 60);
    state.PauseTiming();
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    state.ResumeTiming();
  }
  state.counters["new_frames"] = static_cast<double>(s.media.Player().FramesDrawn() - drawn);
  state.counters["dropped"] = static_cast<double>(s.media.Player().FramesDropped());
}
BENCHMARK(BM_MovieScreenFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_PlayUrlToFirstPicture(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Screen>();
    if (!s->Ok()) {
      state.SkipWithError("no movie screen or clip");
      return;
    }
    state.ResumeTiming();
    s->panel->PlayUrl(Clip());
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!s->video->sprite && Clock::now() < until) {
      s->engine.Step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayUrlToFirstPicture)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mirel

BENCHMARK_MAIN();
