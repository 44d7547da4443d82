#pragma once
// Shows a frame source (the video player, the web view) on its node's Image: each new frame
// becomes the image's picture through Image::SetSprite, the one place where a picture changes,
// so whatever watches images for changes sees every new frame and nothing else. The surface
// checks its source once per frame in Update; a source that is gone (or none) shows nothing.
//
//   auto* surface = node->AddComponent<VideoSurface>();
//   surface->SetSource(&player);   // the node's Image shows the player's frames

#include <cstdint>

#include "platform/media/FrameSource.h"
#include "platform/scene/Behaviour.h"

namespace mirel {

class Image;

class VideoSurface : public Behaviour {
 public:
  // Not owned: the source must outlive the surface or be reset first (SetSource(nullptr)).
  void SetSource(const FrameSource* source);
  const FrameSource* Source() const { return source_; }

  void OnEnable() override { Refresh(); }
  void Update(float) override { Refresh(); }
  // Brings the image up to date with the source now (Update does this every frame).
  void Refresh();

 private:
  const FrameSource* source_ = nullptr;
  uint64_t shown_ = UINT64_MAX;
};

}  // namespace mirel
