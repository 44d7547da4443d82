// The movie screen on the shared player (no audio device, no renderer), its page loaded from its
// layout, playing a local 1080p 30 frames/s clip made here by ffmpeg:
//   BM_MovieScreenFrame        one engine frame of the playing movie screen (the control panel's
//                              idle count, time text and timeline, the episode list and overlay
//                              nodes, the player's events and, when libmpv has one, a new frame
//                              converted for the video surface); paced at 60 frames a second
//   BM_PlayUrlToFirstPicture   PlayUrl of the local clip until the video surface shows its first
//                              picture (open, decode, convert, hand to the image)
// With `--shots DIR` it instead plays a twelve-episode film of direct addresses on the screen and
// writes pictures of the glasses drawn by the software renderer offscreen: the overlay
// (playback-overlay.png), the episode list over the video (playback-episodes.png) and the speed
// chooser (playback-speeds.png).
// links: mirel_playback mirel_app mirel_media mirel_image mirel_render mirel_engine mirel_scene mirel_log

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/image/NamedPictures.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlVideo.h"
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
  NamedPictures pictures{std::vector<std::filesystem::path>{MIREL_ASSETS_DIR}};
  MediaDevices media{MediaDevicesOptions{.audio = false}};
  Engine engine;
  UI_MoviePanel* panel = nullptr;
  Image* video = nullptr;
  Screen() {
    Log::SetLevel(LogLevel::Error);
    RegisterPlaybackBehaviours();
    engine.AddHook(HookKind::Completion, [this](float) { media.Pump(); });
    LayoutOptions options;
    options.pictures = [this](const std::string& name) { return pictures.Find(name); };
    LayoutResult page = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", "playback/movie_screen",
                                        &engine.GetScene().Root(Canvas::Glasses), options);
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

int Shots(const std::filesystem::path& dir) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  SdlVideo video = SdlVideo::Acquire(VideoNeed::FontsOnly);
  auto made = DrawSurface::Create({"playback", {1920, 1080}, SurfaceKind::Offscreen, RendererChoice::Software});
  Screen s;
  if (!video || !made || !s.Ok()) {
    Log::Error("playback shots: no display, movie screen or clip");
    return 1;
  }
  std::filesystem::create_directories(dir);
  FontLibrary fonts;
  TextRasterizer rasterizer(fonts);
  CanvasRenderer renderer(fonts, rasterizer);
  auto film = std::make_shared<Data_Film>();
  film->Id = film->recordId = "bench";
  film->Name = "演示剧集";
  film->channelType = "2";
  for (int i = 0; i < 12; ++i) {
    auto c = std::make_shared<Data_FilmContent>();
    c->M_Index = i;
    c->contentCode = Clip();
    film->M_Contents.push_back(c);
  }
  s.panel->PlayFilm(film, 3, nullptr);
  auto run = [&](double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      s.engine.Step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  };
  auto shot = [&](const char* name) {
    made.surface->Clear(Color::Black());
    renderer.Draw(s.engine.GetScene().Root(Canvas::Glasses), *made.surface);
    made.surface->Present();
    return made.surface->SaveScreenshot(dir / name);
  };
  run(1.5);
  bool ok = shot("playback-overlay.png");
  s.panel->OnShowMoreClick();
  run(0.3);
  ok = shot("playback-episodes.png") && ok;
  s.panel->OnReturnClick();
  s.panel->OnShowSpeedScaleClick();
  run(0.3);
  ok = shot("playback-speeds.png") && ok;
  Log::Info("playback shots in {}", dir.string());
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace mirel

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--shots") return mirel::Shots(argv[i + 1]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
