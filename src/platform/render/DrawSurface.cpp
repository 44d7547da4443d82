/*
 * Creates an SDL renderer with a fixed-size frame to draw into, and carries that frame to a
 * window, a Picture or a PNG file. Init picks InitWindow or InitOffscreen; both leave renderer_
 * ready, and frame_ is set except on the software offscreen path, where the renderer draws
 * straight into software_. Clear and Begin start a frame by aiming the renderer at frame_; Present
 * turns to the window and then back, so drawing and Capture can go on. Present and WindowToLogical
 * share Fit, which keeps pointer positions in line with the picture shown.
 */
#include "platform/render/DrawSurface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/image/PictureCodec.h"
#include "platform/log/Log.h"
#include "platform/render/RendererProbe.h"

namespace mirel {

namespace {
// Starts at 1, so an id of 0 never names a surface.
std::atomic<uint64_t> gNextId{1};

std::string NameOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "unknown";
  return info.name;
}
}  // namespace

SurfaceResult DrawSurface::Create(const SurfaceOptions& options) {
  SurfaceResult result;
  std::unique_ptr<DrawSurface> surface(new DrawSurface());
  // When Init fails, the half-built surface is destroyed on return, and its destructor frees just
  // the handles that were set.
  if (surface->Init(options, result.error)) result.surface = std::move(surface);
  return result;
}

bool DrawSurface::Init(const SurfaceOptions& options, std::string& error) {
  // Whole pixels, at least 1: 1079.6 becomes 1080 and 0 becomes 1. Width() and Height() therefore
  // lose nothing when they truncate, and Fit never divides by zero.
  size_ = {std::max(1.0f, std::round(options.logicalSize.x)),
           std::max(1.0f, std::round(options.logicalSize.y))};
  id_ = gNextId++;
  bool ok = options.kind == SurfaceKind::Window ? InitWindow(options, error)
                                                : InitOffscreen(options, error);
  if (!ok) return false;
  // Only the lifetime of this object matters; its value is never read. It is made once the
  // renderer exists.
  life_ = std::make_shared<int>(0);
  rendererName_ = NameOf(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Log::Info("{}: {} x {} {} with the {} renderer{}{}", options.title, Width(), Height(),
            options.kind == SurfaceKind::Window ? "window" : "offscreen target", rendererName_,
            glRenderer_.empty() ? "" : " on ", glRenderer_);
  return true;
}

bool DrawSurface::InitWindow(const SurfaceOptions& options, std::string& error) {
  SDL_Rect place = options.placement;
  if (place.w <= 0 || place.h <= 0) {
    SDL_Rect usable{0, 0, 1920, 1080};
    // If this call fails, the 1920 x 1080 fallback remains. With a share of 0.9, a 1920 x 1080
    // surface then gets a scale of 0.9 and a window of about 1728 x 972.
    SDL_GetDisplayUsableBounds(0, &usable);
    float scale = std::min({1.0f, options.screenShare * usable.w / size_.x,
                            options.screenShare * usable.h / size_.y});
    place = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
             std::max(1, static_cast<int>(size_.x * scale)), std::max(1, static_cast<int>(size_.y * scale))};
  }
  window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = options.title + ": cannot open a window: " + SDL_GetError();
    return false;
  }
  // An explicit Accelerated request tries GL without asking the probe; Auto asks it first.
  bool tryGl = options.renderer == RendererChoice::Accelerated ||
               (options.renderer == RendererChoice::Auto && RendererProbe::GpuLikely());
  if (options.renderer == RendererChoice::Auto && !tryGl)
    Log::Info("{}: no GPU on this machine; using the software renderer", options.title);
  if (tryGl) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    accelerated_ = renderer_ != nullptr;
    if (!renderer_) Log::Info("{}: no accelerated renderer ({}); using software", options.title, SDL_GetError());
    if (renderer_) glRenderer_ = RendererProbe::GlRendererName();
    // Applies to Auto alone: a caller who asked for Accelerated keeps GL even when it draws on the
    // CPU. The window is kept for the software renderer created below.
    if (renderer_ && options.renderer == RendererChoice::Auto && RendererProbe::IsSoftwareRasteriser(glRenderer_)) {
      Log::Info("{}: GL draws on the CPU here ({}); the software renderer is faster", options.title, glRenderer_);
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      accelerated_ = false;
      // GlRenderer() must be empty for a surface that is not accelerated.
      glRenderer_.clear();
    }
  }
  if (!renderer_) {
    // Accelerated fails here instead of falling back, so the caller can decide what to try next,
    // as Displays::Open does.
    if (options.renderer == RendererChoice::Accelerated) {
      error = options.title + ": no accelerated renderer: " + SDL_GetError();
      return false;
    }
    // Under the offscreen and x11 drivers the window framebuffer must not be GL-backed for the
    // software renderer to work.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer_) {
    error = options.title + ": cannot create a renderer: " + SDL_GetError();
    return false;
  }
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width(), Height());
  if (!frame_) {
    error = options.title + ": cannot create the frame target: " + SDL_GetError();
    return false;
  }
  // Present scales this texture to the window, so it is filtered smoothly.
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
  return true;
}

bool DrawSurface::InitOffscreen(const SurfaceOptions& options, std::string& error) {
  if (options.renderer == RendererChoice::Accelerated) {
    // A hidden window only to own a GL context; drawing goes to a target texture.
    window_ = SDL_CreateWindow(options.title.c_str(), 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window_)
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_) {
      glRenderer_ = RendererProbe::GlRendererName();
      frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width(), Height());
    }
    // One check covers all three steps, because frame_ is set only if the window and the renderer
    // were both created.
    if (!frame_) {
      error = options.title + ": no accelerated offscreen renderer: " + SDL_GetError();
      return false;
    }
    accelerated_ = true;
    return true;
  }
  // No frame_ or window_ on this path: TargetFrame leaves the target alone and Present returns at
  // once.
  software_ = SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!software_) {
    error = options.title + ": cannot create an offscreen surface: " + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(software_);
  if (!renderer_) {
    error = options.title + ": cannot create the software renderer: " + SDL_GetError();
    return false;
  }
  return true;
}

DrawSurface::~DrawSurface() {
  life_.reset();  // textures of pictures see the renderer gone and leave freeing to it
  // Children go before what they depend on: the texture before its renderer, the renderer before
  // the surface or window it draws on.
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (software_) SDL_FreeSurface(software_);
  if (window_) SDL_DestroyWindow(window_);
}

void DrawSurface::TargetFrame() const {
  if (frame_ && SDL_GetRenderTarget(renderer_) != frame_) SDL_SetRenderTarget(renderer_, frame_);
}

void DrawSurface::Begin() {
  ++frameStarts_;
  // The target is set before the clip is lifted, because the clip applies to the current target.
  TargetFrame();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawSurface::Clear(Color c) {
  Begin();
  // Clamps, then rounds to nearest: 0.5 gives 128, and anything from 1 up gives 255.
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  SDL_RenderClear(renderer_);
}

void DrawSurface::Present() {
  if (!window_ || !frame_ || software_) return;
  if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN)) {
    // The hidden window that owns an offscreen GL context: nothing to show, but the frame's
    // commands must run and the context must finish the frame, or SDL's queue and the driver's
    // keep every frame ever drawn. Presenting the tiny window does both.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Black fills the bars that are left when the window's aspect differs from the frame's.
  SDL_RenderClear(renderer_);
  int outW = 0, outH = 0;
  // Output size is in pixels and can exceed the window size on a high-DPI screen, so
  // WindowToLogical, which gets window coordinates, measures the window instead.
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_FRect shown = Fit(static_cast<float>(outW), static_cast<float>(outH));
  SDL_RenderCopyF(renderer_, frame_, nullptr, &shown);
  SDL_RenderPresent(renderer_);
  // Without this, later drawing that does not start with Clear or Begin would land on the window
  // instead of the frame.
  SDL_SetRenderTarget(renderer_, frame_);
}

std::shared_ptr<Picture> DrawSurface::Capture(std::string name) const {
  // Although const, this changes renderer state: the frame becomes the target, and the clip stays
  // off afterwards.
  TargetFrame();
  std::vector<uint8_t> pixels(static_cast<size_t>(Width()) * Height() * 4);
  SDL_Rect all{0, 0, Width(), Height()};
  // The logical size of a window renderer would scale the read; read the target 1:1.
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Rows are tightly packed, four bytes a pixel, hence the pitch of Width() * 4. A failed read is
  // logged and gives a 0 x 0 picture.
  if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, pixels.data(), Width() * 4) != 0) {
    Log::Error("{}: cannot read the frame: {}", name, SDL_GetError());
    return Picture::Make(0, 0, {}, std::move(name));
  }
  // The frame is opaque whatever alpha the drawing left behind.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return Picture::Make(Width(), Height(), std::move(pixels), std::move(name));
}

bool DrawSurface::SaveScreenshot(const std::filesystem::path& file, std::string* error) const {
  auto fail = [&](std::string text) {
    // Logged first, because the text is moved into *error next.
    Log::Error("{}", text);
    if (error) *error = std::move(text);
    return false;
  };
  std::error_code ec;
  // A folder that already exists is not an error here.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fail("screenshot " + file.string() + ": cannot create its folder: " + ec.message());
  auto picture = Capture(file.filename().string());
  EncodeResult png = PictureCodec::EncodePng(*picture);
  if (!png) return fail("screenshot " + file.string() + ": " + png.error);
  SDL_RWops* out = SDL_RWFromFile(file.string().c_str(), "wb");
  if (!out) return fail("screenshot " + file.string() + ": " + SDL_GetError());
  // With an item size of 1 the result counts bytes, so it can be compared with the PNG's length.
  // After a short write the partial file stays on disk.
  size_t written = SDL_RWwrite(out, png.bytes.data(), 1, png.bytes.size());
  SDL_RWclose(out);
  if (written != png.bytes.size()) return fail("screenshot " + file.string() + ": short write");
  return true;
}

SDL_FRect DrawSurface::Fit(float outW, float outH) const {
  // The tighter side decides: 1920 x 1080 in a 960 x 600 output gets min(0.5, 0.556) = 0.5, shown
  // as 960 x 540 with 30 pixels above and below.
  float scale = std::min(outW / size_.x, outH / size_.y);
  // Written as a negation so that NaN is caught along with zero; it also keeps the divisions in
  // WindowToLogical away from a zero width or height.
  if (!(scale > 0)) scale = 1;
  float w = size_.x * scale, h = size_.y * scale;
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

Vec2 DrawSurface::WindowToLogical(Vec2 p) const {
  if (!window_) return p;
  // The frame is shown scaled to fit the window with its aspect kept (see Present); mouse events
  // come in window coordinates.
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  SDL_FRect shown = Fit(static_cast<float>(winW), static_cast<float>(winH));
  // In a 960 x 600 window showing 1920 x 1080, the point (480, 300) gives (960, 540). Points on
  // the bars are not clamped: y = 0 gives -60.
  return {(p.x - shown.x) * size_.x / shown.w, (p.y - shown.y) * size_.y / shown.h};
}

}  // namespace mirel
