/*
 * Copies a source's newest picture onto the node's Image, using the source's frame serial to skip
 * frames already shown.
 */
#include "platform/media/VideoSurface.h"

#include "platform/scene/Image.h"
#include "platform/scene/Node.h"

namespace mirel {

void VideoSurface::SetSource(const FrameSource* source) {
  source_ = source;
  // Forgets the old source's serial, so the new source's frame is shown even if both serials are
  // equal.
  shown_ = UINT64_MAX;
  Refresh();
}

void VideoSurface::Refresh() {
  if (!NodePtr()) return;
  Image* image = GetNode().GetComponent<Image>();
  if (!image) return;
  if (!source_) {
    if (image->sprite) image->SetSprite(nullptr, "");
    shown_ = UINT64_MAX;
    return;
  }
  const uint64_t serial = source_->FrameSerial();
  if (serial == shown_) return;
  shown_ = serial;
  PicturePtr frame = source_->Frame();
  if (image->sprite != frame) image->SetSprite(std::move(frame), "video frame");
}

}  // namespace mirel
