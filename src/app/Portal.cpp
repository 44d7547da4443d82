#include "app/Portal.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <thread>

#include "app/PortalApp.h"
#include "ktv/UI_LyricVideo.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/image/NamedPictures.h"
#include "platform/audio/ToneSynth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptPlayer.h"
#include "platform/files/DataFolder.h"
#include "platform/image/PictureDecoder.h"
#include "platform/input/GestureScript.h"
#include "platform/log/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/DisplayPainter.h"
#include "platform/render/Displays.h"
#include "platform/render/SdlTextMeasurer.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/SceneDump.h"

namespace mirel {

namespace {

// Keeps a run at the frame rate: a frame never starts before its real time (a late frame does
// not try to catch up). A headless run steps the fixed frame time all the same, so the same
// inputs give the same frames; with `--fast` it does not wait at all. (A still frame costs next
// to nothing, since unchanged displays are not drawn, so an unpaced run would race through its
// script's waits before the server's replies could arrive.)
class Pacer {
 public:
  Pacer(bool realTime, int fps) : realTime_(realTime), frame_(1.0 / fps), next_(std::chrono::steady_clock::now()) {}
  void Wait() {
    if (!realTime_) return;
    next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame_);
    auto now = std::chrono::steady_clock::now();
    if (next_ > now) std::this_thread::sleep_until(next_);
    else next_ = now;  // late: do not try to catch up
  }

 private:
  bool realTime_;
  std::chrono::duration<double> frame_;
  std::chrono::steady_clock::time_point next_;
};

// SIGTERM and SIGINT end a run the way closing the windows does, in both modes: the handler only
// notes the signal; the run loop sees it before its next frame, logs why it stops, writes the
// final screenshot of a headless run and lets the portal put away what it stores. The previous
// handlers (SDL's, or the defaults) are back when the run ends.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void NoteStopSignal(int signal) { gStopSignal = signal; }

class StopSignals {
 public:
  StopSignals() {
    gStopSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &term_);
    sigaction(SIGINT, &action, &interrupt_);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &interrupt_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  int Received() const { return gStopSignal; }

 private:
  struct sigaction term_ {};
  struct sigaction interrupt_ {};
};

void WriteDump(Scene& scene, const std::filesystem::path& dir, const std::string& name) {
  if (!GestureScript::IsSafeName(name)) {
    Log::Error("dump name \"{}\" refused: use letters, digits, '-', '_' and '.'", name);
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (auto [canvas, suffix] : {std::pair{Canvas::Glasses, "-glasses.json"}, std::pair{Canvas::Phone, "-phone.json"}}) {
    std::ofstream out(dir / (name + suffix));
    out << DumpSceneText(scene, canvas) << "\n";
    if (!out) Log::Error("dump {}: cannot write {}", name, (dir / (name + suffix)).string());
  }
  Log::Info("scene dump {} written to {}", name, dir.string());
}

}  // namespace

int Portal::Run(Settings s) {
  Log::SetLevel(s.logLevel);

  // The data folder first: the log and screenshots may go there.
  std::filesystem::path dataPath = s.dataFolder;
  if (dataPath.empty()) {
    auto def = DataFolder::DefaultPath();
    if (!def) {
      Log::Error("data folder: {}", def.Error());
      return 1;
    }
    dataPath = def.Value();
  }
  auto folder = DataFolder::Open(dataPath);
  if (!folder) {
    Log::Error("data folder: {}", folder.Error());
    return 1;
  }
  const std::filesystem::path root = folder.Value().Root();
  Log::SetFile((root / "mirel.log").string());
  Log::Info("data folder {}; content server {}", root.string(), s.serverUrl);

  if (s.screenshots.empty()) s.screenshots = root / "screenshots";
  if (!s.headless && !SdlVideo::DisplayAvailable()) {
    s.headless = true;
    Log::Info("no display ($DISPLAY and $WAYLAND_DISPLAY are unset): running headless; screenshots go to {}",
              s.screenshots.string());
  }
  DisplayOptions displayOptions{s.headless ? DisplayMode::Headless : DisplayMode::Windows, s.renderer,
                                {1920, 1080}, s.phoneSize};
  auto opened = Displays::Open(displayOptions);
  if (!opened && !s.headless) {
    Log::Info("windows cannot be opened ({}): running headless; screenshots go to {}", opened.error,
              s.screenshots.string());
    s.headless = true;
    displayOptions.mode = DisplayMode::Headless;
    opened = Displays::Open(displayOptions);
  }
  if (!opened) {
    Log::Error("displays: {}", opened.error);
    return 1;
  }
  Displays& displays = *opened.displays;

  FontLibrary fonts;
  TextRasterizer rasterizer(fonts);
  CanvasRenderer renderer(fonts, rasterizer);
  SdlTextMeasurer measurer(fonts);

  SoundPlayer sounds(!s.sound ? AudioOutput::Silent : s.headless ? AudioOutput::Dummy : AudioOutput::Device);
  sounds.LoadFolder(std::filesystem::path(MIREL_ASSETS_DIR) / "sounds");
  if (!sounds.Silent() && !sounds.Has("bo")) sounds.LoadFromMemory("bo", ToneSynth::Wav(ToneSynth::Bo()));

  // Headless runs step a fixed 1/fps per frame (the same run gives the same frames), paced to
  // real time unless `--fast`; the desktop runs on the real clock.
  ManualClock fixedClock(1.0f / static_cast<float>(s.fps));
  RealClock realClock;
  EngineSetup setup;
  setup.clock = s.headless ? static_cast<Clock*>(&fixedClock) : &realClock;
  setup.sceneSettings = SceneSettings{{1920, 1080}, s.phoneSize};
  setup.text = &measurer;
  Engine engine(setup);
  Scene& scene = engine.GetScene();
  engine.GetInput().AddSource(&displays.Pointer());

  PictureDecoder decoder(2);
  engine.AddHook(HookKind::Completion, [&decoder](float) { decoder.Pump(); });
  // Only a display whose picture changed is drawn and presented again.
  DisplayPainter painter(scene, renderer, displays);
  engine.AddHook(HookKind::Render, [&painter](float) { painter.Paint(); });

  // After the windows and the sound opened (SDL installs handlers of its own then).
  StopSignals signals;

  int code = 0;
  std::string shotName = "portal";
  std::unique_ptr<PortalApp> app;
  if (!s.preview.empty()) {
    NamedPictures pictures({s.preview.parent_path(), MIREL_ASSETS_DIR});
    LayoutOptions options;
    options.pictures = [&pictures](const std::string& name) { return pictures.Find(name); };
    UI_LyricVideo::SetContentServer(s.serverUrl);  // a karaoke preview's clip may come from the server
    LayoutResult layout = LoadLayout(s.preview, &scene.Root(Canvas::Glasses), options);
    if (!layout) code = 2;  // the loader has logged the file, node and field
    shotName = s.preview.stem().string();
    if (layout) Log::Info("preview of {}", s.preview.string());
  } else {
    PortalAppOptions options;
    options.config = s.content;
    if (s.serverGiven) options.config.server = s.serverUrl;
    options.host.user = s.hostUser;
    options.host.autoLogin = s.hostAutoLogin;
    options.hostPrivateKey = s.hostPrivateKey;
    options.loginWaitSeconds = static_cast<float>(s.hostLoginWaitSeconds);
    options.weather = {s.weather.key, s.weather.ipUrl, s.weather.cityUrl, s.weather.weatherUrl};
    options.appId = s.login.appId;
    options.signKey = s.login.signKey;
    options.clientId = s.login.clientId;
    options.clientSecret = s.login.clientSecret;
    options.nickname = s.login.nickname;
    options.userPicture = s.login.userPicture;
    options.imageCache.memoryBudgetBytes = size_t(s.imageMemoryMb) << 20;
    options.imageCache.diskBudgetBytes = uintmax_t(s.imageDiskMb) << 20;
    options.imageCache.pictureLimits = s.pictureLimits;
    options.http.totalTimeout = std::chrono::seconds(s.httpTotalTimeoutSeconds);
    options.avatar = s.avatarLimits;
    options.lyricMaxBytes = s.lyricMaxBytes;
    options.playSound = [&sounds](std::string_view clip, float volume) { sounds.Play(clip, volume); };
    options.videoSound = s.sound && !s.headless;
    options.videoCacheMb = s.videoCacheMb;
    options.videoBackCacheMb = s.videoBackCacheMb;
    options.web.user = s.webViewUser;
    options.web.memoryMb = s.webViewMemoryMb;
    // Windowed, the glasses window is what the host's activeGlass shows (it is open already).
    if (!s.headless) options.showGlassesWindow = [] { Log::Info("desktop host: activeGlass: the glasses window is shown"); };
    app = std::make_unique<PortalApp>(engine, folder.Value(), std::move(options));
    if (!app->Ok()) code = 2;  // a setting was refused (logged with the reason)
  }

  ScriptPlayer player(engine, ScriptSettings{static_cast<float>(s.fps)});
  bool playing = false;
  if (code == 0 && !s.script.empty()) {
    player.SetHook(ScriptHook::Screenshot, [&](const std::string& name, const auto&) {
      displays.Screenshot(s.screenshots, name);
    });
    player.SetHook(ScriptHook::Dump, [&](const std::string& name, const auto&) { WriteDump(scene, s.screenshots, name); });
    if (app) {
      player.SetHook(ScriptHook::Host, app->HostScriptHook());
    } else {
      player.SetHook(ScriptHook::Host, [](const std::string& message, const std::vector<std::string>&) {
        Log::Error("script: host message {} in a preview run: a preview has no host", message);
      });
    }
    if (app) {
      player.SetCondition(ScriptCondition::Idle, [&app](const std::string&, std::string& pending) {
        return app->Idle(pending);
      });
      player.SetCondition(ScriptCondition::Panel, [&app](const std::string& name, std::string& pending) {
        return app->PanelOnTop(name, pending);
      });
    }
    if (!player.LoadFile(s.script.string())) code = 2;  // logged with file and line
    playing = code == 0;
  }

  if (code == 0) {
    // A headless run stops by itself: after the script, after the given frames, or after a short
    // run (two frames for a preview, so its layout has settled).
    int frames = s.frames;
    if (s.headless && frames == 0 && !playing) frames = s.preview.empty() ? kHeadlessDefaultFrames : 2;
    Pacer pacer(!s.headless || !s.fast, s.fps);
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
      if (const int signal = signals.Received()) {
        Log::Info("stopping: {} received; the run ends as if its windows were closed",
                  signal == SIGTERM ? "SIGTERM" : "SIGINT");
        break;
      }
      if (!displays.Poll()) break;
      if (app && app->QuitRequested()) break;
      if (playing) {
        playing = player.Advance();
        if (player.Failed()) {  // logged with file, line and what was still pending
          code = 3;
          break;
        }
        if (!playing) Log::Info("script {} played in {} frames", s.script.string(), player.FramesPlayed());
      } else if (s.headless && !s.script.empty() && s.frames == 0) {
        break;  // headless: the script was the run
      } else {
        engine.Step();
      }
      pacer.Wait();
    }
    if (s.headless) {  // a failed await still leaves its picture, for a look at what was missing
      bool ok = s.preview.empty() ? displays.Screenshot(s.screenshots, shotName)
                                  : displays.Glasses().SaveScreenshot(s.screenshots / (shotName + ".png"));
      if (ok && !s.preview.empty()) Log::Info("preview written to {}", (s.screenshots / (shotName + ".png")).string());
      if (code == 0) code = ok ? 0 : 1;
    }
  }
  app.reset();
  engine.GetInput().RemoveSource(&displays.Pointer());
  return code;
}

}  // namespace mirel
