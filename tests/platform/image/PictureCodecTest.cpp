/*
 * Runs small pictures made in memory through the PNG and JPEG encoders and back, then feeds the
 * decoder damaged, oversized and foreign bytes. Bad sizes are produced by encoding a real picture
 * and overwriting the size fields in its header. ReadSize looks at the header alone, and Decode
 * must apply its limits before it decodes the pixels. Failures come back as a result that tests
 * false and carries an error naming the source.
 */
#include "platform/image/PictureCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace mirel {
namespace {

// A 4 x 2 picture: top row red, green, blue, white; bottom row half-transparent black and grey.
std::shared_ptr<Picture> Sample() {
  // Four bytes per pixel in the order red, green, blue, alpha, row by row from the top: 4 x 2 x 4
  // = 32 bytes.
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
      // This gives blue at the top left, red at the top right, green at the bottom left and yellow
      // at the bottom right.
      bool right = x >= 32, bottom = y >= 32;
      p[0] = right ? 255 : 0;
      p[1] = bottom ? 255 : 0;
      p[2] = (!right && !bottom) ? 255 : 0;
      p[3] = 255;
    }
  return Picture::Make(64, 64, std::move(px), "quadrants");
}

// Compares two packed colours one byte at a time, so the tolerance holds for each channel
// separately. With 24, 0xff0000ff and 0xf00a00ff match, since their channels differ by 15, 10, 0
// and 0.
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
  // The PNG signature has one non-text byte before these letters, so the comparison starts at 1.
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
  // The cast is needed because char may be signed, and 0xFF would then compare as -1. FF D8 is the
  // marker that starts a JPEG.
  EXPECT_EQ(static_cast<uint8_t>(jpeg.bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(jpeg.bytes[1]), 0xD8);

  // The name says PNG; the bytes decide.
  DecodeResult back = PictureCodec::Decode(jpeg.bytes, "misnamed.png");
  ASSERT_TRUE(back) << back.error;
  ASSERT_EQ(back.picture->Width(), 64);
  struct Probe { int x, y; uint32_t rgba; };
  // Each probe lies well inside its quadrant, away from the borders where lossy compression mixes
  // colours. The expected values are packed as 0xRRGGBBAA.
  for (Probe p : {Probe{8, 8, 0x0000ffffu}, Probe{56, 8, 0xff0000ffu}, Probe{8, 56, 0x00ff00ffu},
                  Probe{56, 56, 0xffff00ffu}})
    EXPECT_TRUE(Near(back.picture->PixelAt(p.x, p.y), p.rgba, 24))
        << p.x << "," << p.y << " is " << std::hex << back.picture->PixelAt(p.x, p.y);
}

TEST(PictureCodec, BadInputGivesAnErrorNamingTheSource) {
  struct Case { std::string bytes; const char* what; };
  std::string png = PictureCodec::EncodePng(*Sample()).bytes;
  // Half a PNG still begins with a valid signature, so it is recognised as PNG and has to fail
  // later than plain text does.
  for (const Case& c : {Case{"", "empty"}, Case{"not a picture at all", "text"},
                        Case{png.substr(0, png.size() / 2), "truncated png"}}) {
    DecodeResult r = PictureCodec::Decode(c.bytes, "poster-7.jpg");
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error.find("poster-7.jpg"), std::string::npos) << c.what << ": " << r.error;
  }
}

// Writes a big-endian number into a header field.
void Put(std::string& bytes, size_t at, uint32_t value, int width) {
  // The highest byte goes first: 12000 is 0x2EE0, so width 4 writes 00 00 2E E0. Bytes are
  // overwritten in place, so the field must already exist, and a PNG chunk's checksum is not
  // updated.
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

// The offset of the JPEG's frame header (SOF0, as our encoder writes it).
size_t FrameAt(const std::string& jpeg) {
  // The result points at the marker itself. Two marker bytes, two length bytes and one precision
  // byte follow from there, so the height is at +5 and the width at +7, two bytes each.
  size_t at = jpeg.find("\xFF\xC0");
  EXPECT_NE(at, std::string::npos);
  return at;
}

TEST(PictureCodec, ReadsTheSizeFromTheHeaderOfAPngOrAJpeg) {
  const std::string png = PictureCodec::EncodePng(*Sample()).bytes;
  // In the segment spliced in below, the length 00 06 counts its own two bytes plus "Exif". The
  // explicit size 8 keeps the string from ending at the zero byte, and the lone FF after it is the
  // fill byte.
  const std::string jpeg = PictureCodec::EncodeJpeg(*Quadrants()).bytes;
  // An EXIF-like segment before the frame header, as cameras write it, and fill bytes.
  std::string withApp1 = jpeg.substr(0, 2) + std::string("\xFF\xE1\x00\x06" "Exif", 8) + "\xFF" + jpeg.substr(2);
  std::string huge = png;
  // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type,
  // hence offset 16; the height is the next four bytes.
  Put(huge, 16, 12000, 4);
  Put(huge, 20, 12000, 4);
  std::string laterHeight = jpeg;
  // JPEG allows a height of 0 in the frame header when a later segment supplies it, so the header
  // alone cannot give a size.
  Put(laterHeight, FrameAt(jpeg) + 5, 0, 2);
  struct Case {
    const char* what;
    std::string bytes;
    int64_t width, height;  // 0: no size
  } cases[] = {
      {"png", png, 4, 2},
      {"jpeg", jpeg, 64, 64},
      {"jpeg with a segment before its frame", withApp1, 64, 64},
      {"png declaring 12000 x 12000", huge, 12000, 12000},
      {"png cut in its header", png.substr(0, 20), 0, 0},
      {"jpeg cut before its frame", jpeg.substr(0, FrameAt(jpeg)), 0, 0},
      {"jpeg whose height comes later", laterHeight, 0, 0},
      {"text", "GIF89a not ours", 0, 0},
      {"nothing", "", 0, 0},
  };
  // The PNG cut to 20 bytes still holds its whole width but none of its height, and half a size
  // must count as no size.
  for (const Case& c : cases) {
    std::optional<PictureSize> size = PictureCodec::ReadSize(c.bytes);
    ASSERT_EQ(size.has_value(), c.width > 0) << c.what;
    if (!size) continue;
    EXPECT_EQ(size->width, c.width) << c.what;
    EXPECT_EQ(size->height, c.height) << c.what;
  }
}

TEST(PictureCodec, RefusesAPictureBeyondTheLimitsBeforeDecodingIt) {
  const std::string png = PictureCodec::EncodePng(*Sample()).bytes;  // 4 x 2
  const std::string jpeg = PictureCodec::EncodeJpeg(*Quadrants()).bytes;  // 64 x 64
  std::string huge = png;
  Put(huge, 16, 12000, 4);
  Put(huge, 20, 12000, 4);
  std::string hugeJpeg = jpeg;
  // JPEG stores each side in two bytes, so 60000 still fits below the maximum of 65535.
  Put(hugeJpeg, FrameAt(jpeg) + 5, 60000, 2);
  Put(hugeJpeg, FrameAt(jpeg) + 7, 60000, 2);
  struct Case {
    const char* what;
    const std::string& bytes;
    // The three numbers are the greatest width, height and pixel count. The JPEG has 64 x 64 =
    // 4096 pixels, so 4095 refuses it and 4096 lets it through: the limits are inclusive.
    PictureLimits limits;
    bool decodes;
  } cases[] = {
      {"a png of 12000 x 12000 by default", huge, {}, false},
      {"a jpeg of 60000 x 60000 by default", hugeJpeg, {}, false},
      {"wider than the limit", png, {3, 100, 1000}, false},
      {"taller than the limit", png, {100, 1, 1000}, false},
      {"more pixels than the limit", jpeg, {100, 100, 4095}, false},
      {"exactly at every limit", jpeg, {64, 64, 4096}, true},
      {"small, by default", png, {}, true},
  };
  for (const Case& c : cases) {
    DecodeResult r = PictureCodec::Decode(c.bytes, "poster-9.png", c.limits);
    EXPECT_EQ(bool(r), c.decodes) << c.what << ": " << r.error;
    EXPECT_EQ(r.beyondLimits, !c.decodes) << c.what;
    if (!c.decodes) {
      EXPECT_NE(r.error.find("poster-9.png"), std::string::npos) << r.error;
      EXPECT_NE(r.error.find("beyond the limit"), std::string::npos) << r.error;
    }
  }
}

TEST(PictureCodec, DecodesOnlyPngAndJpeg) {
  // A BMP header (SDL_image would decode it) is not one of the formats the portal takes.
  std::string bmp = "BM" + std::string(52, '\0');
  DecodeResult r = PictureCodec::Decode(bmp, "icon.bmp");
  EXPECT_FALSE(r);
  // An unknown format must not look like an oversized picture, so a caller can tell the two
  // refusals apart.
  EXPECT_FALSE(r.beyondLimits);
  EXPECT_NE(r.error.find("not a PNG or JPEG"), std::string::npos) << r.error;
}

TEST(PictureCodec, EncodingAnEmptyPictureFails) {
  auto empty = Picture::Make(0, 0, {}, "nothing");
  EncodeResult r = PictureCodec::EncodePng(*empty);
  EXPECT_FALSE(r);
  EXPECT_TRUE(r.bytes.empty());
  // This looks for the source name given above, not for a remark about the picture being empty.
  EXPECT_NE(r.error.find("nothing"), std::string::npos);
}

}  // namespace
}  // namespace mirel
