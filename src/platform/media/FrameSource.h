#pragma once
// Something that makes moving pictures for the scene (the video player, the web view): its
// latest frame and a serial that grows by one with every new frame, so a surface shows a frame
// only when it is new.

#include <cstdint>

#include "platform/image/Picture.h"

namespace mirel {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // The latest frame, or null when there is none (nothing open, closed, or not yet drawn).
  virtual PicturePtr Frame() const = 0;
  // Grows by one with every new frame, and when the frame is dropped (closed).
  virtual uint64_t FrameSerial() const = 0;
};

}  // namespace mirel
