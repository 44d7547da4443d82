#pragma once
// One display to draw on: a desktop window (the glasses, scaled to fit the screen; the phone,
// portrait) or an offscreen target. Every frame is drawn at the display's logical size into a
// target of that size, so screenshots are exact whatever the window's size; Present() shows the
// frame in the window, scaled with its aspect kept.
//
//   auto glasses = DrawSurface::Create({"Mirel glasses", {1920, 1080}, SurfaceKind::Window});
//   if (!glasses) Log::Error("{}", glasses.error);
//   glasses.surface->Clear(Color::Black()); ... draw ...; glasses.surface->Present();
//   glasses.surface->SaveScreenshot("shots/boot-glasses.png");
//
// Renderers: Auto picks the GL (accelerated) renderer for windows when the machine has a GPU for
// it, and the software renderer otherwise, also when GL turns out to be Mesa's CPU rasteriser
// (slower than SDL's own software renderer, see RendererProbe); offscreen targets use the
// software renderer unless Accelerated is asked for. The choice is logged.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/image/Picture.h"
#include "platform/math/Vector.h"

namespace mirel {

enum class SurfaceKind { Window, Offscreen };
enum class RendererChoice { Auto, Software, Accelerated };

struct SurfaceOptions {
  std::string title = "Mirel";
  Vec2 logicalSize{1920, 1080};
  SurfaceKind kind = SurfaceKind::Offscreen;
  RendererChoice renderer = RendererChoice::Auto;
  // Windows: the largest share of the usable screen the window may take.
  float screenShare = 0.9f;
  // Windows: where the window goes on the screen; an empty rect centres it, scaled by screenShare.
  SDL_Rect placement{0, 0, 0, 0};
};

class DrawSurface;

struct SurfaceResult {
  std::unique_ptr<DrawSurface> surface;
  std::string error;
  explicit operator bool() const { return surface != nullptr; }
};

class DrawSurface {
 public:
  static SurfaceResult Create(const SurfaceOptions& options);
  ~DrawSurface();
  DrawSurface(const DrawSurface&) = delete;
  DrawSurface& operator=(const DrawSurface&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Window() const { return window_; }
  uint32_t WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
  Vec2 LogicalSize() const { return size_; }
  int Width() const { return static_cast<int>(size_.x); }
  int Height() const { return static_cast<int>(size_.y); }
  // The SDL name of the renderer ("software", "opengl", ...).
  const std::string& RendererName() const { return rendererName_; }
  bool Accelerated() const { return accelerated_; }
  // GL_RENDERER of an accelerated surface ("llvmpipe (...)", a GPU's name); empty otherwise.
  const std::string& GlRenderer() const { return glRenderer_; }

  // Unique per surface ever made: textures uploaded for this surface are kept under it.
  uint64_t Id() const { return id_; }
  // Lives exactly as long as the renderer; textures check it before they free themselves.
  std::weak_ptr<const void> Life() const { return life_; }

  // Starts a frame: the logical-size target, cleared to `color`, no clip.
  void Clear(Color color);
  // Starts a frame that will be painted over wholly: the logical-size target, no clip.
  void Begin();
  // Counts Clear and Begin calls: a drawer that finds it moved since its own last frame knows
  // somebody else drew on the target.
  uint64_t FrameStarts() const { return frameStarts_; }
  // Shows the frame in the window (a no-op offscreen).
  void Present();
  // The pixels of the current frame (before or after Present).
  std::shared_ptr<Picture> Capture(std::string name = "screenshot") const;
  // Writes the current frame as PNG; creates the folder. False (and `error`) on failure.
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr) const;

  // Converts a point in window coordinates to logical pixels (origin top-left); for input.
  Vec2 WindowToLogical(Vec2 windowPoint) const;

 private:
  DrawSurface() = default;
  bool Init(const SurfaceOptions& options, std::string& error);
  bool InitWindow(const SurfaceOptions& options, std::string& error);
  bool InitOffscreen(const SurfaceOptions& options, std::string& error);
  void TargetFrame() const;
  // Where the frame shows in an output of this size: scaled to fit, aspect kept, centred.
  SDL_FRect Fit(float outW, float outH) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* software_ = nullptr;  // offscreen software target
  SDL_Texture* frame_ = nullptr;     // the logical-size target (windows, accelerated offscreen)
  Vec2 size_;
  std::string rendererName_;
  std::string glRenderer_;
  bool accelerated_ = false;
  uint64_t id_ = 0;
  uint64_t frameStarts_ = 0;
  std::shared_ptr<const void> life_;
};

}  // namespace mirel
