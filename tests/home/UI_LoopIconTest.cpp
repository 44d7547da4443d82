// The home carousel: posters and dots from the records, the loop and its postponement by a
// manual change, the hover zones and the wrap-around clicks, stepped on a manual clock.

#include "home/UI_LoopIcon.h"

#include <gtest/gtest.h>

#include "core/CallBackMgr.h"
#include "core/GlobalParameter.h"
#include "input/MirelRaycaster.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mirel::testing {
namespace {

// One step of the manual clock. The waits below are whole numbers of these frames.
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kSize{1200, 500};
// The centre lies 100 above the middle of the display, since 640 - 540 = 100 is the anchored
// offset given to the carousel.
constexpr Vec2 kCentre{960, 640};

// Ids start at 1, so the poster at index i shows record i + 1. Only the first record is of another
// kind, which lets a test tell whose kind the carousel took.
BaseAssetList Records(int count) {
  BaseAssetList records;
  for (int i = 1; i <= count; ++i) {
    auto r = std::make_shared<BaseAsset>();
    r->id = i;
    r->name = "海报" + std::to_string(i);
    r->type = i == 1 ? AssetType::READ : AssetType::MOVIE;
    records.push_back(r);
  }
  return records;
}

Node* Child(Node* parent, const char* name, bool active = true) {
  Node* n = Node::Create(name, parent);
  n->SetActive(active);
  return n;
}

// Builds the carousel's nodes by hand instead of loading a layout, then drives it by calling its
// pointer handlers directly and stepping the engine. MirelRaycaster::PointPos is static and stands
// for the cursor. The handlers report entering, leaving and clicking, while the zones are worked
// out from PointPos during a frame.
class Carousel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The glasses cursor steers: cursor mode.
    Node* rayNode = Child(&engine.GetScene().Root(Canvas::Glasses), "Raycaster", false);
    // The raycaster is added to an inactive node and put in cursor mode before the node is
    // activated, so it never runs in the other mode first.
    raycaster = rayNode->AddComponent<MirelRaycaster>();
    raycaster->IsLockScreen = false;
    rayNode->SetActive(true);
    Node* page = Child(&engine.GetScene().Root(Canvas::Glasses), "Page");
    Node* before = Child(page, "Sibling");
    (void)before;
    node = Child(page, "Loop");
    node->sizeDelta = kSize;
    node->anchoredPosition = {0, kCentre.y - 540};
    frame = Child(node, "Frame", false);
    Node* posters = Child(node, "Posters");
    Node* posterTemplate = Child(node, "PosterTemplate", false);
    posterTemplate->AddComponent<Image>();
    Node* dots = Child(node, "Points");
    Node* dotTemplate = Child(node, "PointTemplate", false);
    dotTemplate->AddComponent<Image>();
    Node* mask = Child(node, "NameMask");
    mask->AddComponent<Image>();
    Node* name = Child(mask, "Name");
    left = Child(node, "Left");
    right = Child(node, "Right");
    loop = node->AddComponent<UI_LoopIcon>();
    loop->m_Image = NodeRef(frame);
    loop->Tex_Name = name->AddComponent<Text>();
    loop->imageRoot = NodeRef(posters);
    loop->template_Image = NodeRef(posterTemplate);
    loop->pointRoot = NodeRef(dots);
    loop->template_Point = NodeRef(dotTemplate);
    loop->leftBtn = NodeRef(left);
    loop->rightBtn = NodeRef(right);
    // Awake ran at AddComponent, before the fields were set: run its lookups again.
    loop->Awake();
    Frames(1);
    // Opened records are noted by id, with -1 for a null record, so a test can compare the whole
    // sequence.
    CallBackMgr::ShowAssetContentPanel = [this](std::shared_ptr<BaseAsset> a) { opened.push_back(a ? a->id : -1); };
  }
  void TearDown() override {
    // The callback captures this fixture and PointPos is static; both would outlive the test if
    // they were not reset here.
    CallBackMgr::ClearAll();
    MirelRaycaster::PointPos = {960, 540};
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame, because the float division can fall just below a whole
  // number. 9.9 s is 594 frames and 0.1 s is 6, together exactly the 600 frames of 10 s.
  void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  // The display point at a fraction of the carousel's width and height, as it is drawn now.
  Vec2 At(float fx, float fy = 0.5f) {
    Vec2 size = node->Size();
    // The offset is taken from the pivot, as the node's local space is. With the pivot at 0.5 and
    // a width of 1200, fx = 0.05 gives (0.05 - 0.5) * 1200 = -540. The world matrix then adds
    // position and zoom.
    return node->WorldMatrix().Apply({(fx - node->pivot.x) * size.x, (fy - node->pivot.y) * size.y});
  }
  // The cursor moves to that point (entering the carousel when it was not over it); one frame
  // lets the zones follow.
  void Hover(Vec2 p) {
    MirelRaycaster::PointPos = p;
    if (!loop->mouseIsEnter) loop->OnPointerEnter(p);
    Frames(1);
  }
  void ClickAt(float fx) {
    Hover(At(fx));
    // The point is computed again after the hover frame, since the zoom may have moved that
    // fraction of the width.
    loop->OnPointerClick(At(fx));
  }
  // The index of the active poster, or -1 when none is active. A second active poster fails the
  // test from inside this helper.
  int Shown() {
    int shown = -1;
    for (int i = 0; i < loop->PosterCount(); ++i)
      if (loop->images[size_t(i)]->GetNode().ActiveSelf()) {
        EXPECT_EQ(shown, -1) << "one poster at a time";
        shown = i;
      }
    return shown;
  }

  Engine engine;
  MirelRaycaster* raycaster = nullptr;
  Node* node = nullptr;
  Node* frame = nullptr;
  Node* left = nullptr;
  Node* right = nullptr;
  UI_LoopIcon* loop = nullptr;
  std::vector<int> opened;
};

TEST_F(Carousel, TakesAtMostEightPostersEachWithADotAndACaption) {
  loop->SetImages(Records(12));
  ASSERT_EQ(loop->PosterCount(), 8);
  EXPECT_EQ(loop->points.size(), 8u);
  EXPECT_EQ(loop->names.size(), 8u);
  EXPECT_EQ(loop->m_Assets.size(), 12u) << "every record is kept";
  EXPECT_EQ(loop->M_Type, AssetType::READ) << "the kind of the first record";
  EXPECT_EQ(loop->imageRoot->ChildCount(), 8);
  EXPECT_EQ(loop->pointRoot->ChildCount(), 8);
  EXPECT_EQ(loop->names[7], "海报8");
  EXPECT_TRUE(loop->isInited);

  loop->StartLoop();
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(loop->Tex_Name->text, "海报1");
  for (int i = 0; i < 8; ++i) {
    Color c = loop->points[size_t(i)]->color;
    EXPECT_EQ(c, i == 0 ? UI_LoopIcon::kDotOn : UI_LoopIcon::kDotOff) << "dot " << i;
  }
}

TEST_F(Carousel, TheLoopShowsTheNextPosterEveryIntervalAndWrapsAfterTheLast) {
  loop->SetImages(Records(3));
  loop->StartLoop();
  // Three posters over five intervals, so the wrap to 0 and the step after it are both covered.
  const int expected[] = {0, 1, 2, 0, 1};
  for (int step = 0; step < 5; ++step) {
    EXPECT_EQ(Shown(), expected[step]) << "after " << step * 10 << " s";
    EXPECT_EQ(loop->Tex_Name->text, "海报" + std::to_string(expected[step] + 1));
    // The poster is checked just short of the interval and again, at the top of the next pass,
    // right after it. A loop that is early or late by more than a few frames fails one of the two.
    Run(9.9f);
    EXPECT_EQ(Shown(), expected[step]) << "not before the interval";
    Run(0.1f);
  }
}

// Counted from the start, the click comes at about 7 s, so the next steps are due at about 17 s
// and 27 s. The checks straddle them: 16.8 and 17.2, then 26.8 and 27.2.
TEST_F(Carousel, AManualChangePostponesTheNextStepToAFullIntervalAfterIt) {
  loop->SetImages(Records(5));
  loop->StartLoop();
  Run(7.0f);
  ClickAt(0.95f);  // 3 s before the automatic step
  loop->OnPointerExit(At(0.95f));
  EXPECT_EQ(Shown(), 1);
  Run(9.8f);
  EXPECT_EQ(Shown(), 1) << "the step due at 10 s waits for 10 s after the click";
  Run(0.4f);
  EXPECT_EQ(Shown(), 2);
  Run(9.6f);
  EXPECT_EQ(Shown(), 2) << "and the next one comes a full interval later";
  Run(0.4f);
  EXPECT_EQ(Shown(), 3);
}

TEST_F(Carousel, TheCursorZonesShowTheArrowsAtBothEdges) {
  loop->SetImages(Records(3));
  // The values straddle the two borders at 0.15 and 0.85 of the width. Zone -1 is the left arrow,
  // 1 the right arrow and 0 the middle, where neither arrow shows.
  struct Case {
    float fx;
    int zone;
  } cases[] = {{0.05f, -1}, {0.149f, -1}, {0.151f, 0}, {0.5f, 0}, {0.849f, 0}, {0.851f, 1}, {0.99f, 1}};
  for (const Case& c : cases) {
    Hover(At(c.fx));
    EXPECT_EQ(loop->btnIndex, c.zone) << "at " << c.fx << " of the width";
    EXPECT_EQ(left->ActiveSelf(), c.zone == -1);
    EXPECT_EQ(right->ActiveSelf(), c.zone == 1);
  }
  // Beyond the right edge the zone stays as it was.
  Hover(At(0.9f));
  // No exit is reported here, so the carousel still counts as hovered although the cursor is
  // outside its width.
  Hover(At(1.05f));
  EXPECT_EQ(loop->btnIndex, 1);
  EXPECT_TRUE(right->ActiveSelf());
}

TEST_F(Carousel, InFocusModeATapOpensTheShownPosterWhereverTheCursorWasLeftAndWhereverItsPivotIs) {
  // The focus manager enters a control at its own position, which is its pivot: the home
  // carousel is centred, the category pages' banner is pinned by its left edge (0, 0.5), and a
  // pivot on the right edge would sit in the right arrow's zone.
  for (Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0, 0.5f}, Vec2{1, 0.5f}}) {
    SCOPED_TRACE("pivot (" + std::to_string(pivot.x) + ", " + std::to_string(pivot.y) + ")");
    opened.clear();
    // The passes share one carousel, so each starts by returning to cursor mode and leaving the
    // control before the pivot changes.
    raycaster->IsLockScreen = false;
    loop->OnPointerExit({0, 0});
    node->pivot = pivot;
    loop->SetImages(Records(3));
    loop->StartLoop();
    // Locking the screen is what switches the carousel from cursor to focus mode. It has to come
    // before the enter call and the frames that would otherwise read the zone from PointPos.
    raycaster->IsLockScreen = true;
    MirelRaycaster::PointPos = At(0.05f);  // left over the left zone in cursor mode
    loop->OnPointerEnter(node->Position());
    Frames(2);
    EXPECT_EQ(loop->btnIndex, 0);
    EXPECT_FALSE(left->ActiveSelf()) << "the arrows are for the cursor";
    EXPECT_FALSE(right->ActiveSelf());
    const int shown = Shown();
    loop->OnPointerClick({0, 0});
    ASSERT_EQ(opened.size(), 1u) << "the tap opens the poster rather than stepping";
    // Indexes start at 0 and ids at 1, so poster 0 opens record 1.
    EXPECT_EQ(opened[0], shown + 1);
    EXPECT_EQ(Shown(), shown);
    // The highlight stays where it was: the tap moves no focus.
    EXPECT_TRUE(loop->mouseIsEnter);
    EXPECT_TRUE(frame->ActiveSelf());
    EXPECT_EQ(loop->imgNameMask->color, GlobalParameter::NAMEMASK_ENTER_COLOR);
    // By now the zoom has had 0.25 s plus the two frames above, enough to have reached its full
    // size.
    Run(0.25f);
    EXPECT_FLOAT_EQ(node->localScale.x, 1.1f) << "still zoomed";
  }
}

TEST_F(Carousel, HoverZoomsLightsTheFrameAndTintsTheCaptionUntilTheCursorLeaves) {
  loop->SetImages(Records(3));
  Hover(At(0.5f));
  EXPECT_TRUE(frame->ActiveSelf());
  EXPECT_EQ(loop->imgNameMask->color, GlobalParameter::NAMEMASK_ENTER_COLOR);
  EXPECT_EQ(node->GetSiblingIndex(), node->Parent()->ChildCount() - 1) << "drawn above its siblings";
  Run(0.25f);
  EXPECT_FLOAT_EQ(node->localScale.x, 1.1f);
  // The cursor goes to the right zone first so that the exit has a visible arrow and a non-zero
  // zone to clear.
  Hover(At(0.9f));
  loop->OnPointerExit(At(0.9f));
  EXPECT_FALSE(frame->ActiveSelf());
  EXPECT_FALSE(right->ActiveSelf());
  EXPECT_EQ(loop->btnIndex, 0);
  EXPECT_EQ(loop->imgNameMask->color, GlobalParameter::NAMEMASK_EXIT_COLOR);
  // Leaving scales back within 0.15 s.
  Run(0.15f);
  EXPECT_FLOAT_EQ(node->localScale.x, 1.0f);
}

TEST_F(Carousel, SideClicksWrapAroundAndMiddleClicksOpenTheShownRecord) {
  // With more records than posters, the wrap shows which count is used: left of the first must
  // give index 7, the last of eight posters, and not 11, the last of twelve records.
  loop->SetImages(Records(12));
  loop->StartLoop();
  ClickAt(0.05f);
  EXPECT_EQ(loop->CurrentIndex, 7) << "left of the first wraps to the last poster";
  EXPECT_EQ(Shown(), 7);
  ClickAt(0.5f);
  EXPECT_EQ(opened, std::vector<int>{8}) << "the middle of poster 8 opens record 8";
  EXPECT_FALSE(loop->mouseIsEnter) << "and the hover state is cleared";
  // The click in the middle ended the hover, so this one enters the carousel again through Hover
  // before it clicks.
  ClickAt(0.95f);
  EXPECT_EQ(loop->CurrentIndex, 0) << "right of the last wraps to the first";
  EXPECT_EQ(Shown(), 0);
  ClickAt(0.95f);
  EXPECT_EQ(Shown(), 1);
  ClickAt(0.5f);
  EXPECT_EQ(opened, (std::vector<int>{8, 2}));
}

TEST_F(Carousel, HidingStopsTheLoopAndClearsTheHoverShowingStartsAgainAtTheFirst) {
  loop->SetImages(Records(4));
  loop->StartLoop();
  // The loop moves off the first poster so that a restart at 0 can be told from a loop that merely
  // resumed.
  Run(10.0f);
  ASSERT_EQ(Shown(), 1);
  Hover(At(0.9f));
  Run(0.25f);
  // Neither an exit call nor a frame follows, so hiding must itself undo the hover and set the
  // scale back at once, without the usual animation.
  node->SetActive(false);
  EXPECT_FALSE(loop->LoopRunning());
  EXPECT_FALSE(loop->mouseIsEnter);
  EXPECT_FALSE(frame->ActiveSelf());
  EXPECT_FLOAT_EQ(node->localScale.x, 1.0f);
  // Long enough for two steps, had the loop gone on while hidden.
  Run(25.0f);
  node->SetActive(true);
  EXPECT_TRUE(loop->LoopRunning());
  EXPECT_EQ(Shown(), 0);
  loop->StartLoop();
  Run(10.0f);
  EXPECT_EQ(Shown(), 1) << "a second StartLoop does not restart a running loop";
}

TEST_F(Carousel, RefillingReplacesThePostersAndRestartsTheLoopAnEmptyListKeepsThem) {
  loop->SetImages(Records(6));
  loop->StartLoop();
  // Index 2 does not exist in the two-poster list that follows, so the refill has to go back to 0
  // and not keep the index.
  Run(20.0f);
  ASSERT_EQ(Shown(), 2);
  loop->SetImages(Records(2));
  Frames(1);
  EXPECT_EQ(loop->PosterCount(), 2);
  EXPECT_EQ(loop->imageRoot->ChildCount(), 2) << "the earlier posters are destroyed";
  EXPECT_EQ(loop->pointRoot->ChildCount(), 2);
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(loop->LoopRunning());

  // The capture must exist before the call whose message it checks.
  LogCapture log;
  loop->SetImages({});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "资源长度为0,请检查数据!"));
  EXPECT_EQ(loop->PosterCount(), 2);
  EXPECT_TRUE(loop->LoopRunning());
  // The loop still runs on the two kept posters: it was at 0 after the refill and is at 1 one
  // interval later.
  Run(10.0f);
  EXPECT_EQ(Shown(), 1);
}

}  // namespace
}  // namespace mirel::testing
