/*
 * Opens the two draw surfaces and the phone pointer, then pumps SDL events, presents frames and
 * writes screenshots. Open settles the renderer, going from GL to software when a headless Auto
 * run finds no real GPU, and OpenWith builds a Displays object that it hands out only once each
 * step has succeeded. Poll notes exposed windows in two flags, which the next Present reads and
 * clears.
 */
#include "platform/render/Displays.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/render/RendererProbe.h"

namespace mirel {

namespace {
// Headless with the renderer left to us: the GL renderer on an offscreen context (SDL's offscreen
// video driver over EGL) when the machine has a GPU for it, else the software renderer.
bool TryAcceleratedHeadless(const DisplayOptions& options) {
  return options.mode == DisplayMode::Headless && options.renderer == RendererChoice::Auto &&
         RendererProbe::GpuLikely();
}

// The phone on the left at most 85 % of the screen's height, the glasses to its right as large as
// fits. When the screen is too small for both side by side, both windows are centred instead.
void PlaceSideBySide(const DisplayOptions& options, SDL_Rect& phone, SDL_Rect& glasses) {
  SDL_Rect usable{0, 0, 1920, 1080};
  // On failure both rects stay empty, which DrawSurface::InitWindow takes as a request to centre
  // the window by its screen share.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  const int margin = 16;
  // A 1080 x 2340 phone on a usable height of 1080 gets 0.85 * 1080 / 2340, about 0.392, so its
  // window is about 423 x 918.
  float phoneScale = std::min(1.0f, 0.85f * usable.h / options.phoneSize.y);
  int pw = static_cast<int>(options.phoneSize.x * phoneScale), ph = static_cast<int>(options.phoneSize.y * phoneScale);
  // The three margins lie left of the phone, between the windows and right of the glasses. With
  // that phone on a 1920 wide screen, (1920 - 423 - 48) / 1920 is about 0.755, so the glasses get
  // about 1449 x 815.
  float glassesScale = std::min({1.0f, (usable.w - pw - 3.0f * margin) / options.glassesSize.x,
                                 0.9f * usable.h / options.glassesSize.y});
  // Leaves before either rect is written, so both windows are centred together. A negative scale,
  // from a phone that uses up the width, ends here too.
  if (glassesScale < 0.3f) return;
  int gw = static_cast<int>(options.glassesSize.x * glassesScale), gh = static_cast<int>(options.glassesSize.y * glassesScale);
  phone = {usable.x + margin, usable.y + (usable.h - ph) / 2, pw, ph};
  glasses = {usable.x + 2 * margin + pw, usable.y + (usable.h - gh) / 2, gw, gh};
}
}  // namespace

DisplaysResult Displays::Open(const DisplayOptions& options) {
  if (TryAcceleratedHeadless(options)) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment stays in force; the hint only fills the gap.
    if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    DisplayOptions gl = options;
    gl.renderer = RendererChoice::Accelerated;
    DisplaysResult result = OpenWith(gl);
    // The GL renderer's name is known only once a context exists, so the displays are opened first
    // and judged afterwards.
    if (result && !RendererProbe::IsSoftwareRasteriser(result.displays->Glasses().GlRenderer())) return result;
    if (result)
      Log::Info("GL draws on the CPU here ({}); drawing with the software renderer, which is faster",
                result.displays->Glasses().GlRenderer());
    else
      Log::Info("no accelerated offscreen renderer ({}); drawing with the software renderer", result.error);
    // The GL displays are destroyed before the software pair is opened, but after the log call
    // above has read their renderer name.
    result.displays.reset();
    DisplayOptions software = options;
    software.renderer = RendererChoice::Software;
    return OpenWith(software);
  }
  return OpenWith(options);
}

DisplaysResult Displays::OpenWith(const DisplayOptions& options) {
  DisplaysResult result;
  std::unique_ptr<Displays> d(new Displays());
  d->mode_ = options.mode;
  bool windows = options.mode == DisplayMode::Windows;
  // Headless runs need SDL's video only for an accelerated offscreen context.
  bool needVideo = windows || options.renderer == RendererChoice::Accelerated;
  d->video_ = SdlVideo::Acquire(needVideo ? VideoNeed::Windows : VideoNeed::FontsOnly);
  if (!d->video_) {
    result.error = d->video_.Error();
    return result;
  }
  SurfaceKind kind = windows ? SurfaceKind::Window : SurfaceKind::Offscreen;
  SurfaceOptions glasses{"Mirel glasses", options.glassesSize, kind, options.renderer, 0.9f, {}};
  SurfaceOptions phone{"Mirel phone", options.phoneSize, kind, options.renderer, 0.85f, {}};
  if (windows) PlaceSideBySide(options, phone.placement, glasses.placement);
  auto g = DrawSurface::Create(glasses);
  if (!g) {
    // An early return leaves result.displays null, and d's destructor releases whatever was
    // already acquired.
    result.error = g.error;
    return result;
  }
  auto p = DrawSurface::Create(phone);
  if (!p) {
    result.error = p.error;
    return result;
  }
  d->glasses_ = std::move(g.surface);
  d->phone_ = std::move(p.surface);
  // The callback keeps a raw pointer to the surface, which stays valid when d is moved because the
  // surface itself lives on the heap.
  DrawSurface* phoneSurface = d->phone_.get();
  d->pointer_ = std::make_unique<PhonePointer>(
      d->phone_->WindowId(), options.phoneSize,
      [phoneSurface](Vec2 w) { return phoneSurface->WindowToLogical(w); });
  result.displays = std::move(d);
  return result;
}

Displays::~Displays() {
  // The pointer goes first, as its callback refers to the phone surface. video_ is a member, so it
  // outlives this body and with it both surfaces.
  pointer_.reset();
  phone_.reset();
  glasses_.reset();
}

bool Displays::Poll() {
  if (!video_.HasWindows()) return !quit_;
  if (mode_ == DisplayMode::Headless) {
    SDL_PumpEvents();  // hidden GL helper windows only: nothing to handle
    // Quit events are thrown away here as well, so in a headless run only RequestQuit makes Poll
    // return false.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return !quit_;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    // SDL sends SDL_QUIT by itself only when the last window closes; with two windows, closing
    // just one has to be caught here.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)) {
      // Or-ed rather than assigned, since a later event for the other window must not wipe a
      // repaint that is still due.
      glassesExposed_ = glassesExposed_ || e.window.windowID == glasses_->WindowId();
      phoneExposed_ = phoneExposed_ || e.window.windowID == phone_->WindowId();
    }
    pointer_->HandleEvent(e);
  }
  return !quit_;
}

void Displays::Present() { Present(true, true); }

void Displays::Present(bool glassesDrawn, bool phoneDrawn) {
  if (glassesDrawn || glassesExposed_) glasses_->Present();
  if (phoneDrawn || phoneExposed_) phone_->Present();
  glassesExposed_ = phoneExposed_ = false;
}

bool Displays::Screenshot(const std::filesystem::path& dir, const std::string& name) {
  // The name comes from scripts: a plain file name only, nothing that climbs out of the folder.
  bool plain = !name.empty() && name != "." && name != ".." &&
               name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") ==
                   std::string::npos &&
               name.find("..") == std::string::npos;
  if (!plain) {
    Log::Error("screenshot name \"{}\" refused: use letters, digits, '-', '_' and '.'", name);
    return false;
  }
  bool a = glasses_->SaveScreenshot(dir / (name + "-glasses.png"));
  // Runs even when the glasses picture failed, so one bad write does not cost the other file.
  bool b = phone_->SaveScreenshot(dir / (name + "-phone.png"));
  if (a && b) Log::Info("screenshot {} written to {}", name, dir.string());
  return a && b;
}

}  // namespace mirel
