#pragma once
// Draws the portal's two displays each frame, but only what changed: a display whose canvas shows
// the same as at its last drawing (Scene::TakeVisibleChange) is neither drawn nor presented again,
// so a still page costs almost nothing. The last frame stays in the display's target, so a
// screenshot taken on a still page shows what is on screen.
//
//   DisplayPainter painter(scene, renderer, displays);
//   engine.AddHook(HookKind::Render, [&](float) { painter.Paint(); });

#include <cstdint>

#include "platform/render/CanvasRenderer.h"
#include "platform/render/Displays.h"
#include "platform/scene/Scene.h"

namespace mirel {

class DisplayPainter {
 public:
  DisplayPainter(Scene& scene, CanvasRenderer& renderer, Displays& displays, Color background = Color::Black());

  // Draws and presents each display whose canvas changed; shows again a window the system asked
  // to repaint. Returns how many displays were drawn (0, 1 or 2).
  int Paint();

  // Frames drawn so far on each display.
  uint64_t FramesDrawn(Canvas canvas) const { return canvas == Canvas::Glasses ? glassesFrames_ : phoneFrames_; }

 private:
  Scene& scene_;
  CanvasRenderer& renderer_;
  Displays& displays_;
  Color background_;
  uint64_t glassesFrames_ = 0;
  uint64_t phoneFrames_ = 0;
};

}  // namespace mirel
