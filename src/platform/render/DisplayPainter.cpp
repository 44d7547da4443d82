/*
 * Turns scene changes into drawn frames: each canvas is asked once per call whether it changed, is
 * drawn only then, and both answers go to one Present.
 */
#include "platform/render/DisplayPainter.h"

namespace mirel {

DisplayPainter::DisplayPainter(Scene& scene, CanvasRenderer& renderer, Displays& displays, Color background)
    : scene_(scene), renderer_(renderer), displays_(displays), background_(background) {}

int DisplayPainter::Paint() {
  bool announced = false;
  bool glasses = scene_.TakeVisibleChange(Canvas::Glasses, &announced);
  // Forget has to precede DrawFrame, so that an announced change redraws the whole frame in this
  // same call.
  if (announced) renderer_.Forget(displays_.Glasses());
  if (glasses) {
    renderer_.DrawFrame(scene_.Root(Canvas::Glasses), displays_.Glasses(), background_);
    ++glassesFrames_;
  }
  bool phone = scene_.TakeVisibleChange(Canvas::Phone, &announced);
  if (announced) renderer_.Forget(displays_.Phone());
  if (phone) {
    renderer_.DrawFrame(scene_.Root(Canvas::Phone), displays_.Phone(), background_);
    ++phoneFrames_;
  }
  displays_.Present(glasses, phone);
  return int{glasses} + int{phone};
}

}  // namespace mirel
