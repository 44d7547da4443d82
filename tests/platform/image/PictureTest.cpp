/*
 * Checks the picture object: its pixel storage, the running total of bytes held by living
 * pictures, and the textures that renderers attach to it. Textures are kept per renderer id and
 * tied to the renderer's lifetime, so they are released when it goes.
 */
#include "platform/image/Picture.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace mirel {
namespace {

TEST(Picture, HoldsItsPixelsAndReportsTheBytes) {
  std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6, 7, 8};
  auto picture = Picture::Make(2, 1, px, "two.png");
  EXPECT_EQ(picture->Width(), 2);
  EXPECT_EQ(picture->Height(), 1);
  EXPECT_EQ(picture->BytesHeld(), 8u);
  // The four bytes are packed with red highest, so 1, 2, 3, 4 reads as 0x01020304.
  EXPECT_EQ(picture->PixelAt(0, 0), 0x01020304u);
  EXPECT_EQ(picture->PixelAt(1, 0), 0x05060708u);
  EXPECT_EQ(picture->PixelAt(2, 0), 0u) << "outside the picture";
  EXPECT_EQ(picture->Source(), "two.png");
}

TEST(Picture, RefusesPixelsThatDoNotMatchTheSizeAndSaysSo) {
  LogCapture log;
  // A 3 x 3 picture needs 36 bytes and gets 10. Make still returns an object, only an empty one,
  // so the result can be used without a null check.
  auto picture = Picture::Make(3, 3, std::vector<uint8_t>(10), "bad.png");
  EXPECT_TRUE(picture->Empty());
  EXPECT_EQ(picture->BytesHeld(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.png"));
}

TEST(Picture, TotalBytesFollowThePicturesAlive) {
  // The total covers all living pictures, so the test compares against a starting value instead of
  // 0. The two below add 10 x 10 x 4 = 400 and 4 x 5 x 4 = 80 bytes.
  size_t before = Picture::TotalBytesHeld();
  {
    auto a = Picture::Filled(10, 10, 0xff0000ff, "a");
    auto b = Picture::Filled(4, 5, 0x00ff00ff, "b");
    EXPECT_EQ(Picture::TotalBytesHeld(), before + 400 + 80);
    EXPECT_EQ(a->PixelAt(9, 9), 0xff0000ffu);
  }
  EXPECT_EQ(Picture::TotalBytesHeld(), before);
}

TEST(Picture, TextureSlotsArePerRendererAndDropWhenTheRendererGoes) {
  auto picture = Picture::Filled(1, 1, 0, "p");
  auto rendererA = std::make_shared<int>(1);
  auto rendererB = std::make_shared<int>(2);
  int released = 0;
  auto texture = [&](int tag) {
    // The custom deleter counts releases, and it must cast back to int because the pointer is held
    // as void.
    return std::shared_ptr<void>(new int(tag), [&](void* p) {
      ++released;
      delete static_cast<int*>(p);
    });
  };
  picture->StoreTexture(1, rendererA, texture(10));
  picture->StoreTexture(2, rendererB, texture(20));
  ASSERT_NE(picture->FindTexture(1), nullptr);
  EXPECT_EQ(*static_cast<int*>(picture->FindTexture(2).get()), 20);
  EXPECT_EQ(picture->TextureCount(), 2u);

  picture->StoreTexture(1, rendererA, texture(11));  // a re-upload replaces the old one
  EXPECT_EQ(released, 1);
  EXPECT_EQ(*static_cast<int*>(picture->FindTexture(1).get()), 11);

  // The picture must not own the renderer, or this reset would not end its life. The second
  // release is texture 11; the first was texture 10, when it was replaced.
  rendererA.reset();
  EXPECT_EQ(picture->FindTexture(1), nullptr) << "a dead renderer's texture is never handed out";
  EXPECT_EQ(released, 2);
  EXPECT_EQ(picture->TextureCount(), 1u);
}

}  // namespace
}  // namespace mirel
