/*
 * Draws small scenes through CanvasRenderer and checks the pixels that come out. A test places
 * nodes in display coordinates with the origin at the bottom left, gives them images, draws, and
 * then probes single pixels or counts lit ones. The renderer's counters for uploads, occluded
 * graphics, clearing and partial frames show how a picture came about where the pixels alone would
 * not. Several tests change the same scene and draw again, because the renderer keeps textures,
 * scaled copies and the last frame between draws; the order of those steps matters.
 */
#include "platform/render/CanvasRenderer.h"

#include <cstdlib>
#include <functional>

#include "RenderFixture.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

// Every case runs with the software renderer and, where the machine has one, the GL renderer.
class CanvasRendererTest : public RenderFixture, public ::testing::WithParamInterface<RendererChoice> {
 protected:
  // Tells the fixture which renderer to create its surface with; the tests that make a second
  // surface ask it too, so that both are of one kind.
  RendererChoice Choice() const override { return GetParam(); }
};

// Pixels read as red, green, blue, alpha from the highest byte down.
constexpr uint32_t kBlack = 0x000000ffu;
constexpr uint32_t kRed = 0xff0000ffu;

TEST_P(CanvasRendererTest, AColouredImageFillsExactlyItsRect) {
  Paint(Place(nullptr, 20, 10, 40, 30), Color(1, 0, 0));
  Render();
  // The rect spans 20 to 60 and 10 to 40 with the far edges left out: column 59 and row 39 are
  // lit, column 60 and row 40 are not.
  EXPECT_EQ(At(20, 10), kRed);
  EXPECT_EQ(At(59, 39), kRed);
  EXPECT_EQ(At(40, 25), kRed);
  EXPECT_EQ(At(19, 20), kBlack);
  EXPECT_EQ(At(60, 20), kBlack);
  EXPECT_EQ(At(40, 9), kBlack) << "y is up: the rect starts 10 px above the bottom edge";
  EXPECT_EQ(At(40, 40), kBlack);
}

TEST_P(CanvasRendererTest, LaterSiblingsDrawOnTopAndInactiveOrDisabledOnesNot) {
  Paint(Place(nullptr, 0, 0, 100, 100), Color(1, 0, 0));
  Paint(Place(nullptr, 0, 0, 50, 100), Color(0, 0, 1));
  // This one is switched off by its node, the last one by its image component. Both would be drawn
  // after the others and show green if either switch were ignored.
  Node* hidden = Place(nullptr, 0, 0, 100, 100);
  Paint(hidden, Color(0, 1, 0));
  hidden->SetActive(false);
  Paint(Place(nullptr, 100, 0, 100, 100), Color(0, 1, 0))->SetEnabled(false);
  Render();
  EXPECT_EQ(At(25, 50), 0x0000ffffu);
  EXPECT_EQ(At(75, 50), kRed);
  EXPECT_EQ(At(150, 50), kBlack);
}

TEST_P(CanvasRendererTest, PictureIsDrawnTintedAndUploadedOnce) {
  // 10 x 10: white in the top half, grey below.
  std::vector<uint8_t> px(10 * 10 * 4, 255);
  // Rows are stored from the top, so byte 200 (pixel 50) starts row 5, the lower half. Every
  // fourth byte is alpha and stays 255.
  for (size_t i = 50 * 4; i < px.size(); ++i)
    if (i % 4 != 3) px[i] = 128;
  auto picture = Picture::Make(10, 10, std::move(px), "p");
  Image* image = Paint(Place(nullptr, 0, 0, 100, 100), Color(1, 0, 0));
  image->sprite = picture;
  Render();
  EXPECT_EQ(renderer_->Stats().uploads, 1);
  // Row 90 counted from the bottom is in the top half, so this also catches a picture drawn upside
  // down.
  EXPECT_GT(Red(At(50, 90)), 240) << "top half: white tinted red";
  EXPECT_EQ(Green(At(50, 90)), 0);
  EXPECT_NEAR(Red(At(50, 10)), 128, 8) << "bottom half: grey tinted red";
  EXPECT_EQ(picture->TextureCount(), 1u);
  // Nothing changed in between, so the second draw must find the texture of the first.
  Render();
  EXPECT_EQ(renderer_->Stats().uploads, 0) << "the texture is kept between frames";
}

TEST_P(CanvasRendererTest, HorizontalAndVerticalFillsCutFromTheirOrigin) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    Vec2 lit, dark;  // probe points inside the 100 x 100 image at (0, 0)
  };
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, {20, 50}, {80, 50}},
      {FillMethod::Horizontal, FillOrigin::Right, {80, 50}, {20, 50}},
      {FillMethod::Vertical, FillOrigin::Bottom, {50, 20}, {50, 80}},
      {FillMethod::Vertical, FillOrigin::Top, {50, 80}, {50, 20}},
  };
  Image* image = Paint(Place(nullptr, 0, 0, 100, 100), Color(1, 0, 0));
  image->type = ImageType::Filled;
  // With 0.4 of 100 pixels the fill covers 0 to 40 from the left or bottom, and 60 to 100 from the
  // right or top. The probes at 20 and 80 stay well clear of the cut.
  image->fillAmount = 0.4f;
  // One image is changed from row to row, so a fill shape kept from the row before would show up
  // as a wrong probe.
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    Render();
    EXPECT_EQ(At(int(c.lit.x), int(c.lit.y)), kRed) << int(c.method) << "/" << int(c.origin);
    EXPECT_EQ(At(int(c.dark.x), int(c.dark.y)), kBlack) << int(c.method) << "/" << int(c.origin);
  }
}

TEST_P(CanvasRendererTest, AFilledPictureShowsTheMatchingPartOfThePicture) {
  // 20 x 10: the left half red, the right half green.
  std::vector<uint8_t> px(20 * 10 * 4, 255);
  // Red and green halves tell a fill that cuts the picture from one that squeezes the whole
  // picture into the filled part.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      uint8_t* p = &px[(y * 20 + x) * 4];
      p[0] = x < 10 ? 255 : 0, p[1] = x < 10 ? 0 : 255, p[2] = 0;
    }
  Image* image = Paint(Place(nullptr, 0, 0, 200, 100), Color::White());
  image->sprite = Picture::Make(20, 10, std::move(px), "halves");
  image->type = ImageType::Filled;
  // 0.3 of 200 is 60 pixels, so the fill covers 0 to 60 or 140 to 200 and the middle stays black
  // either way. The fill method is left at its default, which has to be horizontal for this.
  image->fillAmount = 0.3f;
  for (FillOrigin origin : {FillOrigin::Left, FillOrigin::Right}) {
    image->fillOrigin = origin;
    for (float turn : {0.0f, 180.0f}) {
      // Half a turn mirrors the picture through its centre: the fill turns with it.
      image->GetNode().localRotation = {0, 0, turn};
      Render();
      // The left fill shows the picture's left (red) part, the right fill its right (green) part,
      // on the side of the display where that part lies after the turn.
      uint32_t shown = origin == FillOrigin::Left ? kRed : 0x00ff00ffu;
      // The right fill without a turn is probed at 170. After half a turn both comparisons are
      // false, hence equal, and the probe moves to 30, where the right part now lies.
      int x = (origin == FillOrigin::Left) == (turn == 0) ? 30 : 170;
      EXPECT_EQ(At(x, 50), shown) << int(origin) << " turned " << turn;
      EXPECT_EQ(At(200 - x, 50), kBlack) << int(origin) << " turned " << turn;
      EXPECT_EQ(At(100, 50), kBlack);
    }
  }
}

TEST_P(CanvasRendererTest, RadialFillOfAQuarterCoversOneQuadrant) {
  // From the bottom, clockwise (y up): down -> left, the bottom-left quadrant.
  Image* image = Paint(Place(nullptr, 0, 0, 100, 100), Color(1, 0, 0));
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  image->fillOrigin = FillOrigin::Bottom;
  image->fillAmount = 0.25f;
  Render();
  // The counted squares stay 5 pixels away from the cuts and the outer edge, where a pixel may be
  // partly covered, so the counts can be exact.
  EXPECT_EQ(Lit(5, 5, 45, 45), 40 * 40) << "bottom-left quadrant fully lit";
  EXPECT_EQ(Lit(55, 5, 95, 45), 0);
  EXPECT_EQ(Lit(5, 55, 45, 95), 0);
  EXPECT_EQ(Lit(55, 55, 95, 95), 0);
  int lit = Lit(0, 0, 100, 100);
  // A quarter of 100 x 100 is 2500; the margin allows for partly covered pixels along the cuts.
  EXPECT_NEAR(lit, 2500, 150);

  image->fillClockwise = false;  // the other way: the bottom-right quadrant
  Render();
  EXPECT_EQ(Lit(55, 5, 95, 45), 40 * 40);
  EXPECT_EQ(Lit(5, 5, 45, 45), 0);

  image->fillAmount = 0.75f;  // from the bottom anticlockwise through right, top and left
  Render();
  EXPECT_NEAR(Lit(0, 0, 100, 100), 7500, 200);
  EXPECT_EQ(Lit(5, 55, 45, 95), 40 * 40) << "top-left quadrant is inside 75%";
  EXPECT_EQ(Lit(5, 5, 45, 45), 0);

  // 0.625 of a turn is 225 degrees: from the bottom anticlockwise past right at 90 and top at 180,
  // then half of the last quarter.
  image->fillAmount = 0.625f;  // ends on the top-left diagonal
  Render();
  EXPECT_NEAR(Lit(0, 0, 100, 100), 6250, 200);
  // Seen from the centre this point is 20 left and 40 up, so it is nearer the top and already
  // swept. The next is 40 left and 20 up, which the fill has not reached.
  EXPECT_NE(At(30, 90), kBlack) << "above the diagonal";
  EXPECT_EQ(At(10, 70), kBlack) << "below the diagonal";
}

TEST_P(CanvasRendererTest, RotationAndScaleTurnThePictureAboutItsPivot) {
  // A 40 x 40 picture, red with a green top-left corner square.
  std::vector<uint8_t> px(40 * 40 * 4);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Row 0 is the top row, so the green square is the top-left corner before any turn.
      bool corner = x < 10 && y < 10;
      uint8_t* p = &px[(y * 40 + x) * 4];
      p[0] = corner ? 0 : 255, p[1] = corner ? 255 : 0, p[2] = 0, p[3] = 255;
    }
  Node* n = Place(nullptr, 80, 30, 40, 40);  // centre (100, 50)
  Paint(n, Color::White())->sprite = Picture::Make(40, 40, std::move(px), "corner");
  n->localRotation = {0, 0, 90};  // a quarter turn anticlockwise: top-left goes to bottom-left
  Render();
  // The corner square now fills 80 to 90 by 30 to 40, and the probe is its middle. A clockwise
  // turn would have put it at the top right.
  EXPECT_EQ(Green(At(85, 35)), 255) << "the green corner is now bottom-left";
  EXPECT_EQ(Red(At(85, 65)), 255) << "top-left is red now";
  EXPECT_EQ(Green(At(85, 65)), 0);

  n->localRotation = {0, 0, 45};
  Render();
  // Turned by 45 degrees, the square's corners stand on the axes through its centre at 28 px.
  EXPECT_NE(At(100, 50 + 26), kBlack);
  // Half of 40 times the square root of 2 is 28.3, so a probe 26 from the centre is inside and one
  // at 30 is outside.
  EXPECT_NE(At(100 + 26, 50), kBlack);
  EXPECT_EQ(At(100 + 18, 50 + 18), kBlack) << "the old corner is outside after the turn";
  EXPECT_EQ(At(100 + 30, 50), kBlack);

  n->localRotation = {0, 0, 0};
  // The image now spans 60 to 140 by 40 to 60, and the probes sit just inside and just outside
  // those edges.
  n->localScale = {2, 0.5f, 1};  // about the centre: 80 x 20
  Render();
  EXPECT_NE(At(61, 50), kBlack);
  EXPECT_NE(At(138, 50), kBlack);
  EXPECT_EQ(At(58, 50), kBlack);
  EXPECT_EQ(At(100, 62), kBlack);
  EXPECT_NE(At(100, 58), kBlack);
}

TEST_P(CanvasRendererTest, RectMasksClipTheirChildrenAndNestedMasksIntersect) {
  // This mask spans 20 to 120 by 20 to 80. Children are placed in display coordinates too, so the
  // inner mask overlaps it at 60 to 120, and that overlap is all that red may fill.
  Node* outer = Place(nullptr, 20, 20, 100, 60);
  outer->AddComponent<RectMask>();
  Node* inner = Place(outer, 60, 0, 100, 100);  // 60..160 x 0..100
  inner->AddComponent<RectMask>();
  Paint(Place(inner, 0, 0, 200, 100), Color(1, 0, 0));  // the whole display, clipped twice
  Paint(Place(outer, 0, 0, 40, 100), Color(0, 0, 1));   // only the outer mask applies
  Render();
  // The two areas don't overlap, so the counts add up: 3600 red and 1200 blue make 4800.
  EXPECT_EQ(Lit(0, 0, 200, 100), 60 * 60 + 20 * 60) << "red: 60..120 x 20..80; blue: 20..40 x 20..80";
  EXPECT_EQ(At(100, 50), kRed);
  EXPECT_EQ(At(30, 50), 0x0000ffffu);
  EXPECT_EQ(At(130, 50), kBlack);
  EXPECT_EQ(At(100, 85), kBlack);

  // Red is now limited by the outer mask alone, so it reaches left to column 50, which the inner
  // mask had cut off.
  inner->GetComponent<RectMask>()->SetEnabled(false);
  Render();
  EXPECT_EQ(At(50, 50), kRed) << "a disabled mask clips nothing";
  EXPECT_EQ(At(130, 50), kBlack) << "the outer mask still clips";
}

TEST_P(CanvasRendererTest, ATurnedMaskClipsToItsBoundingBox) {
  Node* mask = Place(nullptr, 70, 20, 60, 60);  // centre (100, 50)
  mask->AddComponent<RectMask>();
  mask->localRotation = {0, 0, 45};
  Paint(Place(mask, 0, 0, 200, 100), Color(1, 0, 0));
  Render();
  // The turned square reaches 42 px from its centre along the axes: its bounds are 58..142.
  EXPECT_EQ(At(100, 50), kRed);
  EXPECT_EQ(At(60, 50), kRed);
  // The point is 40 left and 38 up from the centre. The turned square ends where the two distances
  // add up to about 42, so this pixel is lit because clipping uses the upright bounds.
  EXPECT_EQ(At(60, 88), kRed) << "a corner of the bounds, outside the turned square itself";
  EXPECT_EQ(At(55, 50), kBlack);
  EXPECT_EQ(At(145, 50), kBlack);
  // The bounds reach up to about 92, so row 95 is clipped.
  EXPECT_EQ(At(100, 95), kBlack);
}

TEST_P(CanvasRendererTest, OpacityGroupsMultiplyDownTheTree) {
  Node* outer = Place(nullptr, 0, 0, 200, 100);
  // The group's alpha reaches images at any depth below it. The left image gets it through a
  // second group, the right one combines it with its own colour; both end at a quarter of 255,
  // about 64.
  outer->AddComponent<OpacityGroup>()->alpha = 0.5f;
  Node* inner = Place(outer, 0, 0, 100, 100);
  inner->AddComponent<OpacityGroup>()->alpha = 0.5f;
  Paint(Place(inner, 0, 0, 100, 100), Color(1, 1, 1));
  Paint(Place(outer, 100, 0, 100, 100), Color(1, 1, 1, 0.5f));
  Render();
  EXPECT_NEAR(Red(At(50, 50)), 64, 2) << "0.5 x 0.5 of white";
  EXPECT_NEAR(Red(At(150, 50)), 64, 2) << "0.5 group x 0.5 colour alpha";

  // The inner group still has 0.5, but a zero higher up blanks everything below it.
  outer->GetComponent<OpacityGroup>()->alpha = 0;
  Render();
  EXPECT_EQ(Lit(0, 0, 200, 100), 0);
}

TEST_P(CanvasRendererTest, PreserveAspectKeepsThePictureShape) {
  Image* image = Paint(Place(nullptr, 0, 0, 200, 100), Color::White());
  image->sprite = Picture::Filled(10, 10, 0xffffffff, "square");
  // A square picture in a 200 x 100 rect is fitted to 100 x 100 and centred, so it spans 50 to 150
  // and the sides stay empty.
  image->preserveAspect = true;
  Render();
  EXPECT_NE(At(100, 50), kBlack);
  EXPECT_NE(At(51, 50), kBlack);
  EXPECT_EQ(At(48, 50), kBlack);
  EXPECT_EQ(At(152, 50), kBlack);
}

TEST_P(CanvasRendererTest, ARecreatedSurfaceUploadsThePictureAgain) {
  auto picture = Picture::Filled(4, 4, 0x00ff00ff, "green");
  Paint(Place(nullptr, 0, 0, 50, 50), Color::White())->sprite = picture;
  Render();
  EXPECT_EQ(renderer_->Stats().uploads, 1);
  // The picture outlives the surface, so it must not go on holding a texture that belonged to it;
  // a stale one would spare the upload that the new surface needs.
  surface_.reset();
  EXPECT_EQ(picture->TextureCount(), 0u) << "the old renderer's texture is stale";
  surface_ = DrawSurface::Create({"again", {kWidth, kHeight}, SurfaceKind::Offscreen, Choice()}).surface;
  ASSERT_NE(surface_, nullptr);
  Render();
  // The same CanvasRenderer draws on the new surface and has to notice that its earlier upload is
  // of no use there.
  EXPECT_EQ(renderer_->Stats().uploads, 1);
  EXPECT_EQ(At(25, 25), 0x00ff00ffu);
}

TEST_P(CanvasRendererTest, OpaqueGraphicsHideWhatLiesWhollyUnderThemAndNothingElse) {
  constexpr uint32_t kBlue = 0x0000ffffu;
  // The base for most rows: opaque blue over the full height, which each row then weakens in one
  // respect.
  auto blue = [this](float x, float w, Node* parent = nullptr) { return Paint(Place(parent, x, 0, w, 100), Color(0, 0, 1)); };
  struct Case {
    const char* what;
    std::function<void()> build;  // a red fill at 20..60 x 20..60 is already there
    int occluded;
    int x, y;
    uint32_t pixel;  // 0: the red fill shows there
  };
  // A graphic may be skipped when a later one hides all of it: upright, opaque in picture, colour
  // and group, and covering it after clipping. Each row with a count of 0 breaks one of these. The
  // turned fill does hide the red at the probe, yet nothing is skipped, since turned shapes are
  // not used as covers.
  const Case cases[] = {
      {"an opaque fill over it", [&] { blue(0, 100); }, 1, 40, 40, kBlue},
      {"an opaque picture over it",
       [&] {
         Image* picture = blue(0, 100);
         picture->color = Color::White();
         picture->sprite = Picture::Filled(4, 4, 0x00ff00ffu, "g");
       },
       1, 40, 40, 0x00ff00ffu},
      {"a translucent fill over it", [&] { blue(0, 100)->color.a = 0.5f; }, 0, 40, 40, 0},
      {"a picture with a clear pixel over it",
       [&] {
         // The picture is drawn at 10 times its size, so its clear pixel covers 20 to 30 by 50 to
         // 60, and the probe at (25, 55) is its middle.
         std::vector<uint8_t> px(4 * 4 * 4, 255);
         px[3] = 0;  // the top-left pixel is clear
         Paint(Place(nullptr, 20, 20, 40, 40), Color::White())->sprite = Picture::Make(4, 4, std::move(px), "clear");
       },
       0, 25, 55, 0},
      {"an opaque fill in a faded group over it",
       [&] {
         Node* group = Place(nullptr, 0, 0, 200, 100);
         group->AddComponent<OpacityGroup>()->alpha = 0.5f;
         blue(0, 100, group);
       },
       0, 40, 40, 0},
      {"a turned opaque fill over it", [&] { blue(0, 100)->GetNode().localRotation.z = 5; }, 0, 40, 40, kBlue},
      {"an opaque fill over half of it", [&] { blue(0, 40); }, 0, 50, 40, 0},
      {"an opaque fill clipped off it",
       [&] {
         Node* mask = Place(nullptr, 0, 0, 30, 100);
         mask->AddComponent<RectMask>();
         blue(0, 100, mask);
       },
       0, 50, 40, 0},
      {"an opaque fill drawn before it", [&] { blue(0, 100)->GetNode().SetSiblingIndex(0); }, 0, 40, 40, 0},
  };
  for (const Case& c : cases) {
    // The fixture is torn down and built again for each row, so neither graphics nor counters
    // carry over. The row's own graphics are then made after the red fill and lie on top of it.
    TearDown();
    SetUp();
    Paint(Place(nullptr, 20, 20, 40, 40), Color(1, 0, 0));
    c.build();
    Render();
    EXPECT_EQ(renderer_->Stats().occluded, c.occluded) << c.what;
    // Where red shows through, its strength depends on the row, so it is enough that some of it is
    // there.
    if (c.pixel != 0) EXPECT_EQ(At(c.x, c.y), c.pixel) << c.what;
    else EXPECT_GT(Red(At(c.x, c.y)), 0) << c.what << ": the red fill shows through";
  }
}

TEST_P(CanvasRendererTest, AWholeFrameIsClearedUnlessAnOpaqueGraphicCoversItAll) {
  Paint(Place(nullptr, 0, 0, 200, 100), Color(1, 0, 0));
  Render();  // the target now holds red everywhere
  // The background now leaves part of the display bare, where the red of the last frame would
  // remain if the target were not cleared.
  Root().Child(0)->sizeDelta = {100, 100};
  renderer_->DrawFrame(Root(), *surface_, Color::Black());
  frame_ = surface_->Capture();
  EXPECT_TRUE(renderer_->Stats().cleared);
  EXPECT_EQ(At(150, 50), kBlack) << "nothing of the last frame is left where nothing is drawn";

  Root().Child(0)->sizeDelta = {200, 100};
  // A translucent graphic on top doesn't matter: the opaque background beneath it already replaces
  // every old pixel, so clearing would be wasted work.
  Paint(Place(nullptr, 10, 10, 20, 20), Color(0, 0, 1, 0.5f));
  renderer_->DrawFrame(Root(), *surface_, Color::Black());
  frame_ = surface_->Capture();
  EXPECT_FALSE(renderer_->Stats().cleared) << "the background covers the whole display";
  EXPECT_EQ(At(150, 50), kRed);
  EXPECT_NEAR(Red(At(20, 20)), 128, 4) << "the translucent fill blends over the background";
}

TEST_P(CanvasRendererTest, APictureDrawnScaledAgainLooksAsItDidAndANewPictureIsNotTakenForIt) {
  // 4 x 4: a red left half, a half-clear blue right half, drawn at 60 x 40.
  auto halves = [](uint32_t left) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (int i = 0; i < 16; ++i) {
      // The right half is blue with alpha 0x80, about half, so over black it reads as about 128.
      uint32_t c = (i % 4) < 2 ? left : 0x0000ff80u;
      // Takes the colour apart from the highest byte: k = 0 shifts by 24 and gives red, k = 3
      // shifts by 0 and gives alpha.
      for (int k = 0; k < 4; ++k) px[size_t(i) * 4 + size_t(k)] = static_cast<uint8_t>(c >> (24 - 8 * k));
    }
    return Picture::Make(4, 4, std::move(px), "halves");
  };
  Image* image = Paint(Place(nullptr, 20, 20, 60, 40), Color::White());
  image->sprite = halves(0xff0000ffu);
  Render();
  const uint32_t left = At(30, 40), right = At(70, 40);
  EXPECT_EQ(Red(left), 255);
  EXPECT_NEAR(Blue(right), 128, 4);
  // Compared exactly, without a margin: a frame drawn from a kept copy must not differ at all from
  // the one that made it.
  for (int frame = 0; frame < 2; ++frame) {
    Render();
    EXPECT_EQ(At(30, 40), left) << frame;
    EXPECT_EQ(At(70, 40), right) << frame;
  }
  if (surface_->RendererName() == "software") {
    EXPECT_EQ(renderer_->Stats().scaled, 1) << "the software renderer kept the picture at its drawn size";
  }
  // The new picture has the same size and the same name as the old one, so a kept copy can't be
  // looked up by those alone.
  image->sprite = halves(0x00ff00ffu);  // the next video frame, say
  Render();
  EXPECT_EQ(At(30, 40), 0x00ff00ffu);
  // The fade is applied when the copy is drawn and is not baked into it, so a change of colour
  // must show at once.
  image->color = Color(1, 1, 1, 0.5f);
  Render();
  EXPECT_NEAR(Green(At(30, 40)), 128, 4) << "the kept copy still fades";
}

TEST_P(CanvasRendererTest, AFrameDrawnOnlyWhereItChangedEqualsTheWholeFrameDrawnAnew) {
  // A small page: a background, a panel with tiles (a picture, a translucent frame and a text
  // each), an overflowing caption.
  Paint(Place(nullptr, 0, 0, 200, 100), Color(0.05f, 0.05f, 0.1f));
  // The panel is translucent, so redrawing a part of it means redrawing the background beneath as
  // well, or the panel would be blended twice.
  Node* panel = Place(nullptr, 10, 10, 180, 80);
  Paint(panel, Color(0.2f, 0.2f, 0.3f, 0.6f));
  std::vector<Node*> tiles;
  for (int i = 0; i < 4; ++i) {
    // The tiles start at 15, 59, 103 and 147 and are 40 wide, which leaves 4 pixels between them;
    // a tile that grows or moves can therefore touch its neighbour.
    Node* tile = Place(panel, 15.0f + 44 * i, 20, 40, 60);
    // Adding to the top byte shifts the red a little per tile, so each has a picture of its own.
    Paint(tile, Color::White())->sprite = Picture::Filled(8, 12, 0x40a0e0ffu + (uint32_t(i) << 24), "p");
    Paint(Place(tile, 15.0f + 44 * i, 20, 40, 10), Color(0, 0, 0, 0.5f));
    Node* label = Place(tile, 15.0f + 44 * i, 22, 40, 8);
    label->AddComponent<Text>()->text = "片" + std::to_string(i);
    label->GetComponent<Text>()->fontSize = 8;
    tiles.push_back(tile);
  }
  struct Case {
    const char* what;
    std::function<void()> change;
    bool partial;
  };
  // The changes build on one another in this order; the tile that comes back is the one hidden a
  // row earlier. The last changes the background, which touches the whole display, so no partial
  // frame is possible.
  const Case cases[] = {
      {"nothing", [] {}, true},
      {"a tile grows", [&] { tiles[1]->localScale = {1.1f, 1.1f, 1}; }, true},
      {"a tile goes", [&] { tiles[2]->SetActive(false); }, true},
      {"a tile comes back moved", [&] { tiles[2]->SetActive(true), tiles[2]->anchoredPosition.y += 3; }, true},
      {"a label changes", [&] { tiles[3]->Child(1)->GetComponent<Text>()->text = "新"; }, true},
      {"a tile moves to the front over the others", [&] { tiles[0]->SetSiblingIndex(3); }, true},
      {"the panel fades", [&] { panel->AddComponent<OpacityGroup>()->alpha = 0.5f; }, true},
      {"the background changes", [&] { Root().Child(0)->GetComponent<Image>()->color = Color(0, 0.1f, 0); }, false},
  };
  auto fresh = DrawSurface::Create({"fresh", {kWidth, kHeight}, SurfaceKind::Offscreen, Choice()});
  ASSERT_TRUE(fresh) << fresh.error;
  // A second renderer on a surface of its own draws the same scene for comparison and knows
  // nothing of what the first one kept.
  CanvasRenderer other(*fonts_, *rasterizer_);
  // Gives the first renderer a last frame to compare with; without one even the unchanged row
  // couldn't be partial.
  renderer_->DrawFrame(Root(), *surface_, Color::Black());
  for (const Case& c : cases) {
    c.change();
    renderer_->DrawFrame(Root(), *surface_, Color::Black());
    EXPECT_EQ(renderer_->Stats().partial, c.partial) << c.what;
    other.DrawFrame(Root(), *fresh.surface, Color::Black());
    other.DrawFrame(Root(), *fresh.surface, Color::Black());  // the second takes kept copies too
    auto drawn = surface_->Capture(), whole = fresh.surface->Capture();
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint32_t a = drawn->PixelAt(x, y), b = whole->PixelAt(x, y);
        for (int k = 0; k < 4; ++k)
          if (std::abs(int((a >> (8 * k)) & 0xff) - int((b >> (8 * k)) & 0xff)) > 2) {
            ++differ;
            break;
          }
      }
    EXPECT_EQ(differ, 0) << c.what;
  }
  Root().Child(0)->sizeDelta.x = 120;  // somebody else draws on the target: the next frame is whole
  // The renderer did not draw this itself, so its record of the last frame no longer matches the
  // target. A partial draw would leave red wherever the scene had not changed.
  surface_->Clear(Color(1, 0, 0));
  renderer_->DrawFrame(Root(), *surface_, Color::Black());
  EXPECT_FALSE(renderer_->Stats().partial);
}

// A producer of live frames like the video player: each frame red over blue (top half red),
// every request to draw one recorded.
class FakeFrames : public LivePixels {
 public:
  uint64_t FrameSerial() const override { return serial; }
  // The pitch is the distance between rows in bytes and may be more than four times the width, so
  // rows are stepped by it. Row 0 is the top.
  bool DrawInto(uint8_t* pixels, size_t pitch, int width, int height, Order order) override {
    asks.emplace_back(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t* p = pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
        const uint8_t r = y < height / 2 ? 255 : 0;
        const uint8_t b = 255 - r;
        // The caller names the byte order its target needs. Red and blue trade places and nothing
        // else, so ignoring the order would swap the two halves on screen.
        p[0] = order == Order::Bgra ? b : r;
        p[1] = 0;
        p[2] = order == Order::Bgra ? r : b;
        p[3] = 255;
      }
    return true;
  }
  // Raised by a test to announce a new frame; the pixels themselves stay the same, so the serial
  // is the one sign of change.
  uint64_t serial = 1;
  std::vector<std::pair<int, int>> asks;
};

TEST_P(CanvasRendererTest, ALivePictureIsDrawnByItsProducerAtTheSizeItIsShown) {
  struct Case {
    const char* what;
    float w, h, scale;
    bool preserveAspect;
    int shownW, shownH;  // what the producer is asked to draw
  };
  // The video is 2:1. Fitted into 120 x 100 it becomes 120 x 60, and a node scale of 0.5 halves
  // both sides to 60 x 30. The producer must be asked for that size and never for the nominal 1280
  // x 640.
  const Case cases[] = {
      {"its own rect", 120, 60, 1, false, 120, 60},
      {"fitted with its aspect", 120, 100, 1, true, 120, 60},
      {"scaled by its node", 120, 60, 0.5f, false, 60, 30},
      {"stretched without its aspect", 40, 80, 1, false, 40, 80},
  };
  for (const Case& c : cases) {
    // A new producer per row starts with an empty list, so exactly one request is expected each
    // time.
    auto frames = std::make_shared<FakeFrames>();
    Node* n = Place(nullptr, 40, 0, c.w, c.h);
    n->localScale = {c.scale, c.scale, 1};
    Image* image = Paint(n, Color::White());
    image->sprite = Picture::Live(1280, 640, frames, "video");  // 2:1
    image->preserveAspect = c.preserveAspect;
    Render();
    ASSERT_EQ(frames->asks.size(), 1u) << c.what;
    EXPECT_EQ(frames->asks[0], std::make_pair(c.shownW, c.shownH)) << c.what;
    // Red over blue, centred in the node's rect (x 40.., y 0..).
    const int cx = static_cast<int>(40 + c.w / 2);
    // Fitting and scaling both keep the centre in place. For the 120 x 100 row it is at height 50,
    // and the probes 15 above and below it fall into the red and blue halves of a picture 60 high.
    const int cy = static_cast<int>(c.h / 2);
    EXPECT_EQ(At(cx, cy + c.shownH / 4), kRed) << c.what;
    EXPECT_EQ(At(cx, cy - c.shownH / 4), 0x0000ffffu) << c.what;
    EXPECT_EQ(At(cx - c.shownW / 2 - 2, cy), kBlack) << c.what;
    n->Destroy();
    // Destroy() takes effect at the flush; without it this row's image would still be drawn with
    // the next.
    scene_->FlushDestroyed();
  }
}

TEST_P(CanvasRendererTest, ALiveFrameIsDrawnAgainOnlyWhenNewAndNotAtAllWhereNobodySeesIt) {
  auto frames = std::make_shared<FakeFrames>();
  Node* video = Place(nullptr, 0, 0, 100, 50);
  Paint(video, Color::White())->sprite = Picture::Live(100, 50, frames, "video");
  Node* cover = Place(nullptr, 0, 0, 100, 50);
  Paint(cover, Color(0, 1, 0));
  cover->SetActive(false);
  // Applies a change, draws one frame and returns how often the producer was asked to draw during
  // it.
  auto frameAfter = [&](const std::function<void()>& change) {
    change();
    const size_t before = frames->asks.size();
    Render();
    return frames->asks.size() - before;
  };
  EXPECT_EQ(frameAfter([] {}), 1u) << "the first frame";
  EXPECT_EQ(frameAfter([] {}), 0u) << "the same frame: the texture keeps it";
  EXPECT_EQ(At(50, 40), kRed);
  EXPECT_EQ(frameAfter([&] { ++frames->serial; }), 1u) << "a new frame";
  // The producer has a new frame, but nobody sees the image, so it must not be made to draw it.
  EXPECT_EQ(frameAfter([&] {
              ++frames->serial;
              video->SetActive(false);
            }),
            0u)
      << "hidden";
  EXPECT_EQ(frameAfter([&] {
              ++frames->serial;
              video->SetActive(true);
              cover->SetActive(true);
            }),
            0u)
      << "covered by an opaque graphic";
  EXPECT_EQ(At(50, 40), 0x00ff00ffu);
  // Two new frames went by while the image was hidden and covered. The renderer asks once, for the
  // current one, and doesn't catch up on those it missed.
  EXPECT_EQ(frameAfter([&] { cover->SetActive(false); }), 1u) << "shown again: its newest frame";
  EXPECT_EQ(At(50, 40), kRed);
  // Drawn only where the frame changed, a new frame is still drawn.
  renderer_->DrawFrame(Root(), *surface_, Color::Black());
  // Nothing in the scene itself has changed, so a partial frame has to look at the serial as well,
  // or the video would stand still.
  ++frames->serial;
  const size_t before = frames->asks.size();
  renderer_->DrawFrame(Root(), *surface_, Color::Black());
  EXPECT_EQ(frames->asks.size(), before + 1);
}

// Runs each test once per renderer and ends its name in Software or Accelerated, so a failure
// shows which of the two is at fault.
INSTANTIATE_TEST_SUITE_P(Renderers, CanvasRendererTest,
                         ::testing::Values(RendererChoice::Software, RendererChoice::Accelerated),
                         [](const auto& param) {
                           return std::string(param.param == RendererChoice::Software ? "Software" : "Accelerated");
                         });

}  // namespace
}  // namespace mirel
