#include "app/Portal.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "app/BootScreen.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/audio/ToneSynth.h"
#include "platform/files/DataFolder.h"
#include "platform/image/PictureCodec.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/Displays.h"
#include "platform/render/SdlTextMeasurer.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Scene.h"

namespace mirel {

namespace {

// Pictures named by a previewed layout: files relative to the layout's folder, then to assets/.
class PreviewPictures {
 public:
  explicit PreviewPictures(std::filesystem::path layoutDir) : dir_(std::move(layoutDir)) {}

  std::shared_ptr<const Picture> Find(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::shared_ptr<const Picture> picture;
    std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || name.find("..") != std::string::npos) {
      Log::Error("preview: picture \"{}\" refused: give a path inside the layout's folder or assets/", name);
    } else {
      for (const auto& base : {dir_, std::filesystem::path(MIREL_ASSETS_DIR)}) {
        std::ifstream in(base / rel, std::ios::binary);
        if (!in) continue;
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        DecodeResult r = PictureCodec::Decode(bytes, (base / rel).string());
        if (!r) Log::Error("preview: {}", r.error);
        picture = r.picture;
        break;
      }
      if (!picture) Log::Error("preview: picture \"{}\" not found next to the layout or in assets/", name);
    }
    cache_[name] = picture;
    return picture;
  }

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::shared_ptr<const Picture>> cache_;
};

std::filesystem::path DefaultScreenshots(const std::filesystem::path& dataRoot) { return dataRoot / "screenshots"; }

}  // namespace

int Portal::Run(Settings s) {
  Log::SetLevel(s.logLevel);

  // The data folder first: logs and screenshots may go there.
  std::filesystem::path dataPath = s.dataFolder;
  if (dataPath.empty()) {
    auto def = DataFolder::DefaultPath();
    if (!def) {
      Log::Error("{}", def.Error());
      return 1;
    }
    dataPath = def.Value();
  }
  auto folder = DataFolder::Open(dataPath);
  if (!folder) {
    Log::Error("data folder: {}", folder.Error());
    return 1;
  }
  Log::SetFile((folder.Value().Root() / "mirel.log").string());
  Log::Info("data folder {}; content server {}", folder.Value().Root().string(), s.serverUrl);

  if (!s.headless && !SdlVideo::DisplayAvailable()) {
    s.headless = true;
    if (s.screenshots.empty()) s.screenshots = DefaultScreenshots(folder.Value().Root());
    Log::Info("no display ($DISPLAY and $WAYLAND_DISPLAY are unset): running headless; screenshots go to {}",
              s.screenshots.string());
  }
  if (s.headless && s.screenshots.empty()) s.screenshots = DefaultScreenshots(folder.Value().Root());

  DisplayOptions displayOptions{s.headless ? DisplayMode::Headless : DisplayMode::Windows, s.renderer,
                                {1920, 1080}, s.phoneSize};
  auto opened = Displays::Open(displayOptions);
  if (!opened && !s.headless) {
    Log::Info("windows cannot be opened ({}): running headless; screenshots go to {}", opened.error,
              s.screenshots.empty() ? DefaultScreenshots(folder.Value().Root()).string() : s.screenshots.string());
    s.headless = true;
    if (s.screenshots.empty()) s.screenshots = DefaultScreenshots(folder.Value().Root());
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

  Scene scene(SceneSettings{{1920, 1080}, s.phoneSize});
  Input input;
  input.AddSource(&displays.Pointer());
  EngineServices services;
  services.input = &input;
  services.text = &measurer;
  scene.SetServices(&services);

  std::string shotName = "portal";
  if (!s.preview.empty()) {
    PreviewPictures pictures(s.preview.parent_path());
    LayoutOptions options;
    options.pictures = [&pictures](const std::string& name) { return pictures.Find(name); };
    LayoutResult layout = LoadLayout(s.preview, &scene.Root(Canvas::Glasses), options);
    if (!layout) {
      input.RemoveSource(&displays.Pointer());
      return 2;  // the loader has logged what is wrong, with the file, node and field
    }
    shotName = s.preview.stem().string();
    Log::Info("preview of {}", s.preview.string());
  } else {
    BootScreen::Build(scene);
  }

  // Headless runs stop by themselves: after the given frames, else after a short run.
  int frames = s.frames;
  if (s.headless && frames == 0) frames = s.preview.empty() ? kHeadlessDefaultFrames : 2;
  const float fixedDt = 1.0f / static_cast<float>(s.fps);
  auto last = std::chrono::steady_clock::now();
  for (int frame = 0; frames == 0 || frame < frames; ++frame) {
    if (!displays.Poll()) break;
    float dt = fixedDt;
    if (!s.headless) {
      // Real time on the desktop, paced to the frame rate.
      auto now = std::chrono::steady_clock::now();
      auto target = last + std::chrono::duration<double>(fixedDt);
      if (now < target) std::this_thread::sleep_until(target);
      now = std::chrono::steady_clock::now();
      dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
      last = now;
    }
    input.BeginFrame(dt);
    scene.Update(dt);
    scene.Layout();
    displays.Glasses().Clear(Color::Black());
    renderer.Draw(scene.Root(Canvas::Glasses), displays.Glasses());
    displays.Phone().Clear(Color::Black());
    renderer.Draw(scene.Root(Canvas::Phone), displays.Phone());
    displays.Present();
    scene.FlushDestroyed();
  }

  int code = 0;
  if (s.headless) {
    bool ok = s.preview.empty() ? displays.Screenshot(s.screenshots, shotName)
                                : displays.Glasses().SaveScreenshot(s.screenshots / (shotName + ".png"));
    if (ok && !s.preview.empty()) Log::Info("preview written to {}", (s.screenshots / (shotName + ".png")).string());
    code = ok ? 0 : 1;
  }
  input.RemoveSource(&displays.Pointer());
  return code;
}

}  // namespace mirel
