// A VideoSurface hands each new frame of its source to its node's Image, and only new ones, so
// the image's picture changes exactly when the video does.

#include "platform/media/VideoSurface.h"

#include <gtest/gtest.h>

#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

class FakeSource : public FrameSource {
 public:
  PicturePtr Frame() const override { return frame; }
  uint64_t FrameSerial() const override { return serial; }
  void Next(uint32_t colour) {
    frame = Picture::Filled(4, 2, colour, "frame");
    ++serial;
  }
  PicturePtr frame;
  uint64_t serial = 0;
};

TEST(VideoSurfaceTest, TheImageTakesEachNewFrameAndOnlyNewOnes) {
  Scene scene;
  Node* node = Node::Create("Video", &scene.Root(Canvas::Glasses));
  auto* image = node->AddComponent<Image>();
  auto* surface = node->AddComponent<VideoSurface>();
  FakeSource source;
  surface->SetSource(&source);
  scene.Update(0.016f);
  EXPECT_EQ(image->sprite, nullptr) << "no frame yet";

  source.Next(0xff0000ff);
  scene.Update(0.016f);
  EXPECT_EQ(image->sprite, source.frame);
  const PicturePtr first = image->sprite;

  // The source's picture replaced without a new serial is not a new frame: nothing changes.
  source.frame = Picture::Filled(4, 2, 0x00ff00ff, "same serial");
  scene.Update(0.016f);
  EXPECT_EQ(image->sprite, first);

  source.Next(0x0000ffff);
  scene.Update(0.016f);
  EXPECT_EQ(image->sprite, source.frame);

  // Closed (no frame) clears the picture; no source at all clears it as well.
  source.frame = nullptr;
  ++source.serial;
  scene.Update(0.016f);
  EXPECT_EQ(image->sprite, nullptr);
  source.Next(0xffffffff);
  surface->SetSource(nullptr);
  EXPECT_EQ(image->sprite, nullptr);
}

}  // namespace
}  // namespace mirel
