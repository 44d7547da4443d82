#pragma once
// The portal's two displays: the glasses (1920 x 1080) and the phone (portrait). On the desktop
// each is a window (the glasses scaled to fit the screen); headless, both are offscreen targets.
// Headless with the Auto renderer, the GL renderer is used on an offscreen context when the
// machine has one, the software renderer otherwise. Displays also pumps SDL's events: closing a window ends the run, and the mouse on the phone
// window is the finger (PhonePointer).
//
//   auto displays = Displays::Open({.headless = true});
//   while (!displays->QuitRequested()) { displays->Poll(); ...draw...; displays->Present(); }
//   displays->Screenshot("shots", "boot");  // shots/boot-glasses.png, shots/boot-phone.png

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/DrawSurface.h"
#include "platform/render/PhonePointer.h"
#include "platform/render/SdlVideo.h"

namespace mirel {

enum class DisplayMode { Windows, Headless };

struct DisplayOptions {
  DisplayMode mode = DisplayMode::Headless;
  RendererChoice renderer = RendererChoice::Auto;
  Vec2 glassesSize{1920, 1080};
  Vec2 phoneSize{1080, 2340};
};

class Displays;

struct DisplaysResult {
  std::unique_ptr<Displays> displays;
  std::string error;
  explicit operator bool() const { return displays != nullptr; }
};

class Displays {
 public:
  static DisplaysResult Open(const DisplayOptions& options);
  ~Displays();

  DrawSurface& Glasses() { return *glasses_; }
  DrawSurface& Phone() { return *phone_; }
  PhonePointer& Pointer() { return *pointer_; }
  DisplayMode Mode() const { return mode_; }
  // Both displays exist (two on the desktop while both windows are open).
  int DisplayCount() const { return 2; }

  // Handles pending events; returns false once the user asked to quit.
  bool Poll();
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  // Shows both frames in their windows.
  void Present();
  // Shows the frames drawn this step, and again any frame whose window the system asked to
  // repaint (uncovered, resized); a window that needs neither is left as it is.
  void Present(bool glassesDrawn, bool phoneDrawn);

  // Writes DIR/NAME-glasses.png and DIR/NAME-phone.png; false (logged) when either fails or
  // NAME is not a plain file name (letters, digits, '-', '_', '.').
  bool Screenshot(const std::filesystem::path& dir, const std::string& name);

 private:
  Displays() = default;
  static DisplaysResult OpenWith(const DisplayOptions& options);
  SdlVideo video_;
  std::unique_ptr<DrawSurface> glasses_;
  std::unique_ptr<DrawSurface> phone_;
  std::unique_ptr<PhonePointer> pointer_;
  DisplayMode mode_ = DisplayMode::Headless;
  bool quit_ = false;
  bool glassesExposed_ = false;
  bool phoneExposed_ = false;
};

}  // namespace mirel
