#include "platform/image/PictureCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace mirel {
namespace {

// A 4 x 2 picture: top row red, green, blue, white; bottom row half-transparent black and grey.
std::shared_ptr<Picture> Sample() {
  std::vector<uint8_t> px = {
      255, 0,   0,   255, 0,   255, 0,   255, 0,   0,   255, 255, 255, 255, 255, 255,
      0,   0,   0,   128, 0,   0,   0,   128, 128, 128, 128, 255, 128, 128, 128, 255,
  };
  return Picture::Make(4, 2, std::move(px), "sample");
}

// A 64 x 64 picture with four coloured quadrants, large enough for JPEG to keep the colours.
std::shared_ptr<Picture> Quadrants() {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &px[(y * 64 + x) * 4];
      bool right = x >= 32, bottom = y >= 32;
      p[0] = right ? 255 : 0;
      p[1] = bottom ? 255 : 0;
      p[2] = (!right && !bottom) ? 255 : 0;
      p[3] = 255;
    }
  return Picture::Make(64, 64, std::move(px), "quadrants");
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

TEST(PictureCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
  auto original = Sample();
  EncodeResult png = PictureCodec::EncodePng(*original);
  ASSERT_TRUE(png) << png.error;
  ASSERT_GT(png.bytes.size(), 8u);
  EXPECT_EQ(png.bytes.substr(1, 3), "PNG");

  DecodeResult back = PictureCodec::Decode(png.bytes, "back.png");
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.picture->Width(), 4);
  EXPECT_EQ(back.picture->Height(), 2);
  EXPECT_EQ(back.picture->Pixels(), original->Pixels());
  EXPECT_EQ(back.picture->Source(), "back.png");
}

TEST(PictureCodec, JpegDecodesToTheColoursItWasMadeOf) {
  auto original = Quadrants();
  EncodeResult jpeg = PictureCodec::EncodeJpeg(*original, 95);
  ASSERT_TRUE(jpeg) << jpeg.error;
  EXPECT_EQ(static_cast<uint8_t>(jpeg.bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(jpeg.bytes[1]), 0xD8);

  // The name says PNG; the bytes decide.
  DecodeResult back = PictureCodec::Decode(jpeg.bytes, "misnamed.png");
  ASSERT_TRUE(back) << back.error;
  ASSERT_EQ(back.picture->Width(), 64);
  struct Probe { int x, y; uint32_t rgba; };
  for (Probe p : {Probe{8, 8, 0x0000ffffu}, Probe{56, 8, 0xff0000ffu}, Probe{8, 56, 0x00ff00ffu},
                  Probe{56, 56, 0xffff00ffu}})
    EXPECT_TRUE(Near(back.picture->PixelAt(p.x, p.y), p.rgba, 24))
        << p.x << "," << p.y << " is " << std::hex << back.picture->PixelAt(p.x, p.y);
}

TEST(PictureCodec, BadInputGivesAnErrorNamingTheSource) {
  struct Case { std::string bytes; const char* what; };
  std::string png = PictureCodec::EncodePng(*Sample()).bytes;
  for (const Case& c : {Case{"", "empty"}, Case{"not a picture at all", "text"},
                        Case{png.substr(0, png.size() / 2), "truncated png"}}) {
    DecodeResult r = PictureCodec::Decode(c.bytes, "poster-7.jpg");
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error.find("poster-7.jpg"), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST(PictureCodec, EncodingAnEmptyPictureFails) {
  auto empty = Picture::Make(0, 0, {}, "nothing");
  EncodeResult r = PictureCodec::EncodePng(*empty);
  EXPECT_FALSE(r);
  EXPECT_TRUE(r.bytes.empty());
  EXPECT_NE(r.error.find("nothing"), std::string::npos);
}

}  // namespace
}  // namespace mirel
